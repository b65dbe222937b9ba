.lib "packvfs.dll"
CreatePack%(packPath$, folderPath$, level%, showProgress%):"PACK_Create"
PACK_InsertPackFileToVFS%(packPath$)
PACK_RemovePackFileFromVFS%(packIndex%)
