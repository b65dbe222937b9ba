; A game that ships its settings in a pack and saves the player's changes under the same names, in a folder that
; only the pack holds. Run twice in one folder, with settings.pak there and no config\ folder at first: with the
; argument "first" it reads the packed settings, saves over settings.ini, changes a line of scores.txt in place
; and reads both back; with "again" (the pack mounted anew) it reads them once more. Writes
; pack_saves_<run>.log: each file's lines as "<when> <file> <line>", then the folder's and the file's type.
run$ = "again"
If Instr(CommandLine$(), "first") Then run$ = "first"
Global logFile = WriteFile("pack_saves_" + run$ + ".log")
WriteLine logFile, "mount " + PACK_InsertPackFileToVFS("settings.pak")
LogSettings("read")
If run$ = "first" Then
	saved = WriteFile("config\settings.ini")
	WriteLine saved, "volume=3"
	WriteLine saved, "name=Player One"
	CloseFile saved
	scores = OpenFile("config\scores.txt")
	skipped$ = ReadLine$(scores)
	SeekFile scores, FilePos(scores) ; a stream turns from reading to writing only at a seek
	WriteLine scores, "best=9999"
	CloseFile scores
	LogSettings("saved")
EndIf
WriteLine logFile, "type " + FileType("config") + " " + FileType("config\settings.ini") + " size " + FileSize("config\settings.ini")
WriteLine logFile, "done"
CloseFile logFile
End

Function LogSettings(when$)
	LogLines(when$, "config\settings.ini")
	LogLines(when$, "config\scores.txt")
End Function

Function LogLines(when$, name$)
	f = ReadFile(name$)
	If f = 0 Then
		WriteLine logFile, when$ + " " + name$ + " none"
		Return
	EndIf
	While Not Eof(f)
		WriteLine logFile, when$ + " " + name$ + " " + ReadLine$(f)
	Wend
	CloseFile f
End Function
