.lib "packvfs.dll"
PACK_CreatePackFile%(packPath$, folderPath$, level%, showProgress%)
PACK_InsertPackFileToVFS%(packPath$)
