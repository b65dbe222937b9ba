.lib "packvfs.dll"
CreatePack%(packPath$, folderPath$, level%, showProgress%):"PACK_CreatePackFile"
MountPack%(packPath$):"PACK_InsertPackFileToVFS"
PACK_RemovePackFileFromVFS%(packIndex%)
