; Packs a folder into one pack file, with the pack library's progress display on this program's window.
; Run it as a build step over your data folder and ship the pack in place of the folder.
;   pack_folder.exe [folder [pack]]      defaults: data and data.pak, relative to the current folder
Graphics 400, 300, 0, 2
AppTitle "Packing"
SetBuffer BackBuffer()

folder$ = Argument$(1, "data")
pack$ = Argument$(2, "data.pak")

Text 10, 10, "Packing " + folder$ + " into " + pack$
Flip

; Level 9 makes the smallest pack (0 stores the files as they are); 1 draws the progress display in the middle
; of the window while each file is compressed. The call always returns 0: check the pack with the pack tool.
PACK_CreatePackFile(pack$, folder$, 9, 1)

Cls
Text 10, 10, "Packed " + folder$ + " into " + pack$
Flip
; Stay on screen for a moment (or until a key is pressed).
start = MilliSecs()
While MilliSecs() - start < 3000 And GetKey() = 0
	Delay 50
Wend
End

; The n-th word of the command line (counting from 1), or fallback$ when there are fewer words.
Function Argument$(n, fallback$)
	words$ = Trim$(CommandLine$()) + " "
	For i = 1 To n - 1
		words$ = Trim$(Mid$(words$, Instr(words$, " ") + 1)) + " "
	Next
	word$ = Trim$(Left$(words$, Instr(words$, " ") - 1))
	If word$ = "" Then Return fallback$
	Return word$
End Function
