// The DirectX file library (d3dxof.dll), through which the runtime loads .x meshes, reads its files itself,
// past the runtime's file functions. The runtime gets its file object from DirectXFileCreate, which this
// library redirects: the object it hands back is the library's own, wrapped, so that an enumeration of a
// packed file (asked for by file name) is made from the file's bytes in memory instead, by the library's
// documented loading from memory (DXFILELOAD_FROMMEMORY). That holds with Microsoft's own d3dxof.dll as with
// Wine's: no undocumented behaviour is relied on, only that the memory stays valid while the enumeration is
// in use, which the wrappers ensure by holding the bytes until both the enumeration and the file object are
// released.
#pragma once

#include "packvfs/vfs/virtual_files.h"

#include <windows.h>

#include <dxfile.h>

namespace packvfs {

// A file object that forwards every call to real, and serves packed files from memory. Takes over the
// caller's reference to real.
IDirectXFile* WrapXFile(IDirectXFile* real);

} // namespace packvfs
