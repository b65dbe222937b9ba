; Reads packed files with the engine's own file commands and copies each one out byte for byte, so that the
; test can compare the copies with the files that went into the packs. Run in a folder that holds:
;   first.pak, second.pak  packs made by the pack tool
;   before.txt, after.txt  the names to read while first.pak is mounted, and after second.pak is mounted and
;                          first.pak unmounted; one name a line
;   out\                   where the copies go: out\before<n>.bin, out\after<n>.bin
; Writes pack_reads.log: the two mount results, then "<list> <n> <bytes copied>" for every name read, -1 when
; the engine could not open it.
Global logFile = WriteFile("pack_reads.log")

firstPack = PACK_InsertPackFileToVFS("first.pak")
WriteLine logFile, "mount first " + firstPack
CopyListed("before")

secondPack = PACK_InsertPackFileToVFS("second.pak")
WriteLine logFile, "mount second " + secondPack
WriteLine logFile, "unmount first " + PACK_RemovePackFileFromVFS(firstPack)
CopyListed("after")

WriteLine logFile, "done"
CloseFile logFile
End

Function CopyListed(list$)
	names = ReadFile(list$ + ".txt")
	n = 0
	While Not Eof(names)
		name$ = ReadLine(names)
		If name$ <> "" Then
			WriteLine logFile, list$ + " " + n + " " + CopyOut(name$, "out\" + list$ + n + ".bin")
			n = n + 1
		EndIf
	Wend
	CloseFile names
End Function

; Copies the file as the engine reads it; returns the number of bytes, or -1 when it cannot be opened.
Function CopyOut(name$, copyName$)
	source = ReadFile(name$)
	If source = 0 Then Return -1
	target = WriteFile(copyName$)
	bank = CreateBank(1000)
	total = 0
	While Not Eof(source)
		count = ReadBytes(bank, source, 0, BankSize(bank))
		If count <= 0 Then Exit
		WriteBytes bank, target, 0, count
		total = total + count
	Wend
	FreeBank bank
	CloseFile target
	CloseFile source
	Return total
End Function
