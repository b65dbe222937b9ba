// The two user libraries as the engine loads them (by name, exports looked up by name), and the engine's own
// memory handed to the particle library.
#pragma once

#include "engine/core/particle_system.h"
#include "packvfs/packvfs.h"
#include "sparkbank/sparkbank.h"

#include <windows.h>

#include <cstdint>
#include <string>
#include <vector>

namespace engine::win32 {

// Zeroed blocks of this process's memory, addressed by their 32-bit addresses; freed with the object.
class ProcessMemory final : public engine::HostAllocator {
  public:
    ProcessMemory() = default;
    ProcessMemory(const ProcessMemory&) = delete;
    ProcessMemory& operator=(const ProcessMemory&) = delete;
    ~ProcessMemory() override;
    engine::HostBlock Allocate(std::uint32_t bytes) override;

  private:
    std::vector<void*> blocks_;
};

class LoadedLibrary {
  public:
    explicit LoadedLibrary(const char* name) : module_(LoadLibraryA(name)) {}
    ~LoadedLibrary() {
        if (module_) {
            FreeLibrary(module_);
        }
    }
    LoadedLibrary(const LoadedLibrary&) = delete;
    LoadedLibrary& operator=(const LoadedLibrary&) = delete;
    bool Loaded() const { return module_ != nullptr; }
    template <typename F>
    bool Find(const char* name, F& function) const {
        function =
            module_ ? reinterpret_cast<F>(reinterpret_cast<void*>(GetProcAddress(module_, name))) : nullptr;
        return function != nullptr;
    }

  private:
    HMODULE module_;
};

// packvfs.dll: loading it redirects the runtime's file functions; the engine then mounts its pack.
class PackLibrary {
  public:
    PackLibrary() : library_("packvfs.dll") { library_.Find(packvfs::kInsertPackFileName, insert_); }
    bool Ready() const { return insert_ != nullptr; }
    // The pack's index, or packvfs::kMountFailed when it could not be mounted (the library has then shown
    // its error).
    std::uint32_t Mount(const std::string& path) const { return insert_(path.c_str()); }

  private:
    LoadedLibrary library_;
    packvfs::InsertPackFileFunction insert_ = nullptr;
};

// sparkbank.dll behind the engine's particle calls.
class SparkLibrary final : public engine::ParticleLibrary {
  public:
    SparkLibrary();
    bool Ready() const { return createBank_ && addParticle_ && update_; }
    void CreateBank(std::uint32_t surface, std::int32_t vertexCount, std::uint32_t viewer) override;
    bool AddParticle(std::uint32_t surface, const engine::ParticleLaunch& launch) override;
    std::uint32_t Update() override;

  private:
    LoadedLibrary library_;
    sparkbank::CreateBankFunction createBank_ = nullptr;
    sparkbank::AddParticleFunction addParticle_ = nullptr;
    sparkbank::UpdateParticleFunction update_ = nullptr;
};

} // namespace engine::win32
