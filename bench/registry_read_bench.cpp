// Reading one key of the registry store that holds many values: the root
// file read and parsed, the key's values listed, one value looked up by
// name. The time per value ("per_value_ns") stays flat as the key grows
// when the read is linear in its values; the fitted complexity is printed.
#include "platform/registry/registry_store.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

namespace fs = std::filesystem;

// A store folder of its own holding one key of `count` values.
class ManyValues {
public:
    explicit ManyValues(int count)
    {
        std::string pattern = (fs::temp_directory_path() / "registry-bench-XXXXXX").string();
        if (::mkdtemp(pattern.data()))
            folder_ = pattern;
        std::string text = "[Software\\Many]\n";
        for (int i = 0; i < count; ++i)
            text += "\"Value" + std::to_string(i) + "\"=dword:" + std::to_string(i) + "\n";
        std::ofstream(folder_ / "HKEY_CURRENT_USER.txt", std::ios::binary) << text;
    }
    ~ManyValues()
    {
        std::error_code ec;
        fs::remove_all(folder_, ec);
    }
    const fs::path& folder() const { return folder_; }

private:
    fs::path folder_;
};

void BM_RegistryReadKeyOfManyValues(benchmark::State& state)
{
    const int count = static_cast<int>(state.range(0));
    ManyValues stage(count);
    plat::RegistryStore store(stage.folder());
    const std::string last = "value" + std::to_string(count - 1);
    for (auto _ : state) {
        auto values = store.values(plat::RegRoot::CurrentUser, "Software\\Many");
        auto one = store.queryValue(plat::RegRoot::CurrentUser, "software\\many", last);
        benchmark::DoNotOptimize(values);
        benchmark::DoNotOptimize(one);
    }
    state.SetComplexityN(count);
    state.counters["per_value_ns"] = benchmark::Counter(static_cast<double>(count) * state.iterations(),
                                                        benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

} // namespace

BENCHMARK(BM_RegistryReadKeyOfManyValues)
    ->RangeMultiplier(10)
    ->Range(200, 20000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity();

BENCHMARK_MAIN();
