; Textures as the engine loads them, for the particle designer's test: reads textures.txt (a file name and the
; LoadTexture flags on each line) and writes textures.log: for each, "texture <name> <flags> <width> <height>"
; and then one line per texel row of ReadPixelFast words in hexadecimal (AARRGGBB), or "texture <name> <flags>
; none" when the engine refuses the file.
Graphics3D 320, 240, 32, 2
list = ReadFile("textures.txt")
log = WriteFile("textures.log")
While Not Eof(list)
	line$ = Trim(ReadLine(list))
	If line <> ""
		gap = Instr(line, " ")
		Probe(log, Left(line, gap - 1), Int(Mid(line, gap + 1)))
	EndIf
Wend
CloseFile list
CloseFile log
End

Function Probe(log, name$, flags)
	texture = LoadTexture(name, flags)
	If texture = 0
		WriteLine log, "texture " + name + " " + flags + " none"
		Return
	EndIf
	width = TextureWidth(texture)
	height = TextureHeight(texture)
	WriteLine log, "texture " + name + " " + flags + " " + width + " " + height
	LockBuffer TextureBuffer(texture)
	For y = 0 To height - 1
		row$ = ""
		For x = 0 To width - 1
			row = row + Right(Hex(ReadPixelFast(x, y, TextureBuffer(texture))), 8) + " "
		Next
		WriteLine log, row
	Next
	UnlockBuffer TextureBuffer(texture)
	FreeTexture texture
End Function
