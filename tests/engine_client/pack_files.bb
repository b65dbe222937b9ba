; Every kind of file access the engine has, over the folders data\, fonts\ and meshes\ of the folder it runs in:
; run once over loose files and once (first argument "packed") with data.pak, fonts.pak and meshes.pak mounted
; and those folders gone from the disk but for data\mixed\loose_only.txt. The test compares the two logs and
; the two frames. Writes pack_files.log (folder listings as "dir <folder> <name> <type>", in the engine's order)
; and frame.bmp.
Graphics3D 320, 240, 32, 2
SetBuffer BackBuffer()
Global logFile = WriteFile("pack_files.log")
If Instr(CommandLine$(), "packed") Then
	mounted = PACK_InsertPackFileToVFS("data.pak") + PACK_InsertPackFileToVFS("fonts.pak")
	WriteLine logFile, "mount " + (mounted + PACK_InsertPackFileToVFS("meshes.pak"))
Else
	WriteLine logFile, "mount 3"
EndIf

; Paths with forward slashes, backslashes and both.
LogWhole("slashes", "data/text/prose.txt")
LogWhole("backslashes", "data\text\prose.txt")
LogWhole("mixed", CurrentDir$() + "data/text\PROSE.TXT")

; Paths that Windows tidies before it looks: a doubled separator, "." and ".." parts, a trailing dot.
LogWhole("doubled", CurrentDir$() + "\data\\text\prose.txt")
LogWhole("dot parts", "data\.\mixed\..\text\.\prose.txt")
LogWhole("trailing dot", "data\text\prose.txt.")

; A folder walked the common way: its name ends in "\" and each file is named dir$ + "\" + file$.
dir$ = "data\text\"
d = ReadDir(dir$)
Repeat
	f$ = NextFile$(d)
	If f$ = "" Then Exit
	If FileType(dir$ + "\" + f$) = 1 Then
		LogType(dir$ + "\" + f$)
		LogWhole("walked " + Lower$(f$), dir$ + "\" + f$)
	EndIf
Forever
CloseDir d

; The same file opened twice and read in turns, then one closed while the other reads on.
a = ReadFile("data/text/lines.txt")
b = ReadFile("data\text\lines.txt")
For i = 1 To 3
	WriteLine logFile, "twice a " + ReadLine$(a)
	WriteLine logFile, "twice b " + ReadLine$(b)
Next
WriteLine logFile, "twice a again " + ReadLine$(a)
CloseFile a
WriteLine logFile, "twice b after a closed " + ReadLine$(b) + " / " + ReadLine$(b)
SeekFile b, 0
WriteLine logFile, "twice b from the start " + ReadLine$(b) + " at " + FilePos(b)
CloseFile b

; Types and sizes.
LogType("data")
LogType("data/text")
LogType("data\text\prose.txt")
LogType("data/mixed")
LogType("data/mixed/a.txt")
LogType("data/mixed/loose_only.txt")
LogType("data/missing.txt")
LogType("fonts")
LogType(CurrentDir$() + "meshes\arm.x")

; Listings: a folder only in the packs, a folder in both, a folder of folders, in the disk's order.
ListFolder("data/text")
ListFolder("data/mixed")
ListFolder("data")
ListFolder(CurrentDir$() + "meshes")

; A copy out of a pack.
CopyFile "data/text/prose.txt", "copied.txt"
LogWhole("copy", "copied.txt")
CopyFile "data\sub\..\text\\prose.txt", "copied2.txt"
LogWhole("copy tidied", "copied2.txt")

; A TrueType font by its file (its face is the file's name), against a face that does not exist.
other = LoadFont("No Such Face", 24)
SetFont other
WriteLine logFile, "font missing width " + StringWidth("Frosty valley 0123")
font = LoadFont("fonts\\Frosty Sans Mono.ttf", 24)
SetFont font
WriteLine logFile, "font width " + StringWidth("Frosty valley 0123") + " height " + FontHeight()

; .x meshes: a still one and an animated one.
camera = CreateCamera()
CameraClsColor camera, 20, 30, 60
PositionEntity camera, 0, 0, -6
light = CreateLight()
tri = LoadMesh("meshes/./tri.x")
If tri Then
	WriteLine logFile, "x mesh surfaces " + CountSurfaces(tri) + " vertices " + CountVertices(GetSurface(tri, 1)) + " triangles " + CountTriangles(GetSurface(tri, 1))
	EntityColor tri, 250, 200, 40
	EntityFX tri, 1 + 16
	PositionEntity tri, -2, -1, 0
Else
	WriteLine logFile, "x mesh none"
EndIf
arm = LoadAnimMesh("meshes\arm.x")
If arm Then
	child = FindChild(arm, "Arm")
	Animate arm, 1, 1
	For i = 1 To 5
		UpdateWorld
	Next
	WriteLine logFile, "x anim children " + CountChildren(arm) + " arm " + (child <> 0) + " y " + Int(EntityY(child, True) * 100)
	EntityColor child, 80, 220, 120
	EntityFX child, 1 + 16
	PositionEntity arm, 1, -1, 0
Else
	WriteLine logFile, "x anim none"
EndIf

RenderWorld
Color 255, 255, 255
Text 8, 8, "Frosty valley 0123"
Flip
SaveBuffer FrontBuffer(), "frame.bmp"
WriteLine logFile, "done"
CloseFile logFile
End

; Size and a checksum of the whole file as the engine reads it.
Function LogWhole(what$, name$)
	f = ReadFile(name$)
	If f = 0 Then
		WriteLine logFile, what$ + " none"
		Return
	EndIf
	count = 0
	sum = 0
	While Not Eof(f)
		sum = (sum * 7 + ReadByte(f)) And $FFFFFF
		count = count + 1
	Wend
	CloseFile f
	WriteLine logFile, what$ + " " + count + " " + sum
End Function

Function LogType(name$)
	WriteLine logFile, "type " + Lower$(Replace$(Replace$(name$, CurrentDir$(), ""), "\", "/")) + " " + FileType(name$) + " " + FileSize(name$)
End Function

Function ListFolder(folder$)
	shown$ = Lower$(Replace$(folder$, CurrentDir$(), ""))
	d = ReadDir(folder$)
	If d = 0 Then
		WriteLine logFile, "dir " + shown$ + " cannot be listed"
		Return
	EndIf
	Repeat
		name$ = NextFile$(d)
		If name$ = "" Then Exit
		WriteLine logFile, "dir " + shown$ + " " + Lower$(name$) + " " + FileType(folder$ + "/" + name$)
	Forever
	CloseDir d
End Function
