// The five exports of sparkbank.dll as the engine calls them, for the Windows tests that load it.
#pragma once

#include <cstdint>

namespace sparkbank::test {

using CreateBankFn = int(__stdcall*)(std::uint32_t, int, std::uint32_t);
using AddBankFn = int(__stdcall*)(std::uint32_t, int);
using DeleteBankFn = int(__stdcall*)(std::uint32_t);
using AddParticleFn = int(__stdcall*)(std::uint32_t, float, float, float, float, float, float, float, float,
                                      float, float, float, float, float, float, float, float, float, float,
                                      float, float, float, float, float, float, float, float, float, float,
                                      float, float, float, float, float, int, float);
using UpdateParticleFn = int(__stdcall*)();

} // namespace sparkbank::test
