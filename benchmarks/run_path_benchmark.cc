// How long one run's own work takes, without start-up and disk: splitting
// the command line, reading the nine switches, transforming the value and
// composing the SET line. Reports figures only; nothing here passes or fails.
#include <benchmark/benchmark.h>

#include "driver/batch_file.h"
#include "driver/program.h"
#include "driver/settings.h"
#include "driver/transform_value.h"
#include "platform/emulated/runtime.h"

namespace tamrik {
namespace {

// One run's reading of the switches, from the command line as DOS would pass it.
void ReadAll(TextView command) {
  emulated::Emulated().raw_tail = command;
  Settings = SettingsRecord{};
  ReadCommandTail();
  ReadSettings();
}

void BM_HelpExample(benchmark::State& state) {
  for (auto _ : state) {
    ReadAll("/v000345 /nMYVAR /c$ /sL /i5");
    TransformValue();
    benchmark::DoNotOptimize(ComposeSetLine(Settings.VarName, Settings.DataText));
  }
}
BENCHMARK(BM_HelpExample);

void BM_EveryStepOnALongValue(benchmark::State& state) {
  for (auto _ : state) {
    ReadAll("/v0000000000000000000000000000123456789%%%% /zY /sR /i20 /jR /o79 /c0 /nN");
    TransformValue();
    benchmark::DoNotOptimize(ComposeSetLine(Settings.VarName, Settings.DataText));
  }
}
BENCHMARK(BM_EveryStepOnALongValue);

}  // namespace
}  // namespace tamrik

BENCHMARK_MAIN();
