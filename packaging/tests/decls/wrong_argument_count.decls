.lib "packvfs.dll"
PACK_CreatePackFile%(packPath$, folderPath$, level%)
PACK_InsertPackFileToVFS%(packPath$)
PACK_RemovePackFileFromVFS%(packIndex%)
