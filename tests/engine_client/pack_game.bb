; A game's start as games written for this engine make it: it lists its data folders with ReadDir, checks each
; name with FileType, loads every file by its kind (pictures as images and as textures, .3ds/.b3d/.x meshes,
; sounds, text settings) and draws one frame. Run once over loose files and once (first argument "packed") with
; its two folders packed into levels.pak and media.pak and gone from the disk; the test compares the two frames
; (frame.bmp) and the two logs (pack_game.log).
Graphics3D 320, 240, 32, 2
SetBuffer BackBuffer()
Global logFile = WriteFile("pack_game.log")
If Instr(CommandLine$(), "packed") Then
	WriteLine logFile, "mount " + (PACK_InsertPackFileToVFS("levels.pak") + PACK_InsertPackFileToVFS("media.pak"))
Else
	WriteLine logFile, "mount 1"
EndIf

Global camera = CreateCamera()
CameraClsColor camera, 10, 20, 40
PositionEntity camera, 0, 2, -9
light = CreateLight()
RotateEntity light, 45, 30, 0

; Every file of both folders, then sorted, so that the order a folder lists in does not matter.
Dim paths$(200)
Global pathCount = 0
Collect("media")
Collect("levels")
For i = 0 To pathCount - 2
	For j = 0 To pathCount - 2 - i
		If Lower$(paths$(j)) > Lower$(paths$(j + 1)) Then
			swap$ = paths$(j)
			paths$(j) = paths$(j + 1)
			paths$(j + 1) = swap$
		EndIf
	Next
Next

Dim images(50)
Global imageCount = 0
Global placed = 0
Global title$ = ""
For i = 0 To pathCount - 1
	LoadByKind(paths$(i))
Next

RenderWorld
For i = 0 To imageCount - 1
	DrawImage images(i), 4 + 36 * i, 196
Next
Color 255, 255, 255
Text 4, 4, title$
Flip
SaveBuffer FrontBuffer(), "frame.bmp"
WriteLine logFile, "done"
CloseFile logFile
End

Function Collect(folder$)
	d = ReadDir(folder$)
	If d = 0 Then
		WriteLine logFile, "cannot list " + folder$
		Return
	EndIf
	Repeat
		name$ = NextFile$(d)
		If name$ = "" Then Exit
		If name$ <> "." And name$ <> ".." Then
			path$ = folder$ + "/" + name$
			kind = FileType(path$)
			If kind = 2 Then
				Collect(path$)
			ElseIf kind = 1 Then
				paths$(pathCount) = path$
				pathCount = pathCount + 1
			Else
				WriteLine logFile, "listed but not there " + path$
			EndIf
		EndIf
	Forever
	CloseDir d
End Function

Function LoadByKind(path$)
	name$ = Lower$(path$)
	extension$ = Lower$(Mid$(name$, Instr(name$, ".") + 1))
	Select extension$
	Case "bmp", "png", "jpg"
		image = LoadImage(path$)
		texture = LoadTexture(path$)
		WriteLine logFile, "picture " + name$ + " " + ImageWidth(image) + "x" + ImageHeight(image) + " texture " + (texture <> 0)
		frames = LoadAnimImage(path$, 16, 16, 0, 4)
		frameTextures = LoadAnimTexture(path$, 1, 16, 16, 0, 4)
		brush = LoadBrush(path$)
		WriteLine logFile, "frames " + name$ + " " + ImageWidth(frames) + "x" + ImageHeight(frames) + " textures " + (frameTextures <> 0) + " brush " + (brush <> 0)
		images(imageCount) = image
		imageCount = imageCount + 1
		; The last picture also lands in the image of the first, through LoadBuffer.
		If imageCount > 1 Then WriteLine logFile, "buffer " + name$ + " " + LoadBuffer(ImageBuffer(images(0)), path$)
		cube = CreateCube()
		EntityTexture cube, texture
		Place(cube)
		sprite = LoadSprite(path$)
		PositionEntity sprite, -6 + 2.4 * (imageCount - 1), -3.2, 0
		ScaleSprite sprite, 0.6, 0.6
	Case "3ds", "b3d", "x"
		mesh = LoadMesh(path$)
		If mesh Then
			WriteLine logFile, "mesh " + name$ + " surfaces " + CountSurfaces(mesh) + " vertices " + CountVertices(GetSurface(mesh, 1))
			EntityColor mesh, 200, 160, 90
			Place(mesh)
		Else
			WriteLine logFile, "mesh " + name$ + " failed"
		EndIf
	Case "wav"
		sound = LoadSound(path$)
		sound3d = Load3DSound(path$)
		music = PlayMusic(path$)
		WriteLine logFile, "sound " + name$ + " " + (sound <> 0) + " 3d " + (sound3d <> 0) + " music " + (music <> 0)
		If music Then StopChannel music
	Case "txt", "ini"
		f = ReadFile(path$)
		lines = 0
		While Not Eof(f)
			l$ = ReadLine$(f)
			If Left$(l$, 6) = "title=" Then title$ = Mid$(l$, 7)
			lines = lines + 1
		Wend
		CloseFile f
		WriteLine logFile, "text " + name$ + " lines " + lines + " size " + FileSize(path$)
	Default
		WriteLine logFile, "other " + name$
	End Select
End Function

; Objects go on a row, left to right, in the sorted order of their files.
Function Place(entity)
	PositionEntity entity, -6 + 2.4 * (placed Mod 6), 3 - 2.6 * (placed / 6), 0
	TurnEntity entity, 20, 30 + 15 * placed, 0
	placed = placed + 1
End Function
