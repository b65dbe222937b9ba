#include "packvfs/dll/xfile_from_memory.h"

#include "packvfs/dll/file_hooks.h"
#include "packvfs/dll/reported_call.h"

#include <atomic>
#include <memory>
#include <vector>

namespace packvfs {

namespace {

using SharedBytes = std::shared_ptr<const FileBytes>;

// The identity and reference count of a wrapper around one of the DirectX file library's objects: it answers
// for its own interface, hands every other query to the wrapped object, and releases that object with its own
// last reference.
template <typename Self, typename Interface>
class Wrapper : public Interface {
  public:
    STDMETHOD(QueryInterface)(REFIID riid, void** object) override {
        if (!object) {
            return E_POINTER;
        }
        if (IsEqualGUID(riid, IID_IUnknown) || IsEqualGUID(riid, Self::InterfaceId())) {
            *object = this;
            AddRef();
            return S_OK;
        }
        return real_->QueryInterface(riid, object);
    }
    STDMETHOD_(ULONG, AddRef)() override { return ++references_; }
    STDMETHOD_(ULONG, Release)() override {
        const ULONG left = --references_;
        if (left == 0) {
            real_->Release();
            delete static_cast<Self*>(this);
        }
        return left;
    }

  protected:
    explicit Wrapper(Interface* real) : real_(real) {}
    ~Wrapper() = default;
    Interface* real_;

  private:
    std::atomic<ULONG> references_{1};
};

// An enumeration made from memory: keeps the bytes it was made from until it is released.
class MemoryEnum final : public Wrapper<MemoryEnum, IDirectXFileEnumObject> {
  public:
    MemoryEnum(IDirectXFileEnumObject* real, SharedBytes bytes) : Wrapper(real), bytes_(std::move(bytes)) {}
    static const IID& InterfaceId() { return IID_IDirectXFileEnumObject; }

    STDMETHOD(GetNextDataObject)(LPDIRECTXFILEDATA* data) override { return real_->GetNextDataObject(data); }
    STDMETHOD(GetDataObjectById)(REFGUID id, LPDIRECTXFILEDATA* data) override {
        return real_->GetDataObjectById(id, data);
    }
    STDMETHOD(GetDataObjectByName)(LPCSTR name, LPDIRECTXFILEDATA* data) override {
        return real_->GetDataObjectByName(name, data);
    }

  private:
    friend Wrapper;
    ~MemoryEnum() = default;
    SharedBytes bytes_;
};

// The library's file object: enumerations of packed files are made from their bytes, everything else is the
// library's own.
class PackedXFile final : public Wrapper<PackedXFile, IDirectXFile> {
  public:
    explicit PackedXFile(IDirectXFile* real) : Wrapper(real) {}
    static const IID& InterfaceId() { return IID_IDirectXFile; }

    STDMETHOD(CreateEnumObject)
    (LPVOID source, DXFILELOADOPTIONS options, LPDIRECTXFILEENUMOBJECT* result) override {
        // Only a file named by its path can be a packed one; every other source is the library's own.
        if (options != DXFILELOAD_FROMFILE || !source || !result) {
            return real_->CreateEnumObject(source, options, result);
        }
        if (!ActiveLoadReport()) {
            return EnumFromFile(static_cast<const char*>(source), result);
        }
        // The library reads a .x file through its own file functions, never the runtime's: its load is one
        // record of its own.
        ReportedCall reported(LoadCall::XFileLoad);
        const HRESULT hr = EnumFromFile(static_cast<const char*>(source), result);
        LoadRecord& record = reported.Stop();
        record.ok = SUCCEEDED(hr);
        try {
            const PackServing serving =
                Vfs() ? Vfs()->ServingName(static_cast<const char*>(source)) : PackServing{};
            SetServedBy(record, serving);
            record.bytes = serving.size;
            record.name = static_cast<const char*>(source);
        } catch (...) { // no memory for the name: the record goes without it
        }
        reported.Send();
        return hr;
    }
    STDMETHOD(CreateSaveObject)(LPCSTR name, DXFILEFORMAT format, LPDIRECTXFILESAVEOBJECT* result) override {
        return real_->CreateSaveObject(name, format, result);
    }
    STDMETHOD(RegisterTemplates)(LPVOID templates, DWORD size) override {
        return real_->RegisterTemplates(templates, size);
    }

  private:
    friend Wrapper;
    ~PackedXFile() = default;

    // An enumeration of the file a path names: from its packed bytes, or the library's own for any other.
    HRESULT EnumFromFile(const char* source, LPDIRECTXFILEENUMOBJECT* result) {
        const DXFILELOADOPTIONS options = DXFILELOAD_FROMFILE;
        VirtualFileSystem* vfs = Vfs();
        SharedBytes bytes;
        bool matched = false;
        try {
            if (vfs) {
                bytes = vfs->LoadPackedFile(source, matched);
            }
            if (!matched) {
                return real_->CreateEnumObject(const_cast<char*>(source), options, result);
            }
            if (!bytes) {
                *result = nullptr;
                return DXFILEERR_FILENOTFOUND; // after the error display, as a failed load of any packed file
            }
            DXFILELOADMEMORY memory{const_cast<std::uint8_t*>(bytes->data()),
                                    static_cast<DWORD>(bytes->size())};
            IDirectXFileEnumObject* real = nullptr;
            const HRESULT hr = real_->CreateEnumObject(&memory, DXFILELOAD_FROMMEMORY, &real);
            if (FAILED(hr)) {
                *result = nullptr;
                return hr;
            }
            held_.push_back(bytes);
            *result = new MemoryEnum(real, std::move(bytes));
            return hr;
        } catch (...) {
            *result = nullptr;
            return E_OUTOFMEMORY;
        }
    }

    // Bytes of every enumeration made: objects the library hands out may still read them after the
    // enumeration itself is released, until the file object goes.
    std::vector<SharedBytes> held_;
};

} // namespace

IDirectXFile* WrapXFile(IDirectXFile* real) {
    return new PackedXFile(real);
}

} // namespace packvfs
