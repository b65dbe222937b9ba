; Mounts a pack at start and reads from it with the engine's ordinary file commands: every file whose path
; ends with the name of a packed file is read from the pack, every other file from the disk as before.
; Expects data.pak (made by pack_folder.bb from a folder "data" holding greeting.txt and scores.bin).
; Writes what it read to mount_pack.log too.
Const PACK_NOT_MOUNTED = 16777215

Graphics 400, 300, 0, 2
AppTitle "Mounting"
SetBuffer BackBuffer()
Global logFile = WriteFile("mount_pack.log")

; Mount before the first load. A missing pack shows the library's error picture on the window, which waits
; for Enter or Escape and then closes the window: the program ends at its next Flip.
pack = PACK_InsertPackFileToVFS("data.pak")
WriteLine logFile, "mount " + pack

If pack <> PACK_NOT_MOUNTED Then
	; A text file, line by line.
	greeting = ReadFile("data\greeting.txt")
	While Not Eof(greeting)
		textLine$ = ReadLine$(greeting)
		WriteLine logFile, "greeting " + textLine$
		Text 10, 10 + 15 * lines, textLine$
		lines = lines + 1
	Wend
	CloseFile greeting

	; A binary file: 32-bit integers, and a jump with SeekFile.
	scores = ReadFile("data\scores.bin")
	count = ReadInt(scores)
	SeekFile scores, 4 * count
	lastScore = ReadInt(scores)
	WriteLine logFile, "scores " + count + " last " + lastScore
	Text 10, 100, count + " scores, the last is " + lastScore
	CloseFile scores

	; When the files are loaded, the pack can go; its files are then looked up on the disk again.
	PACK_RemovePackFileFromVFS(pack)
	WriteLine logFile, "after unmount " + ReadFile("data\greeting.txt")
EndIf

; The main loop: three seconds of frames.
start = MilliSecs()
While MilliSecs() - start < 3000
	Flip
	Delay 50
Wend
WriteLine logFile, "ended by itself"
CloseFile logFile
End
