; Must not compile: the pack library's mount takes the pack's path. A compiler that has not read the
; declarations refuses every line below alike; one that has refuses only this call, at line 5.
Graphics 320, 240, 0, 2
pack = PACK_InsertPackFileToVFS("data.pak")
PACK_InsertPackFileToVFS()
End
