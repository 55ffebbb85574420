// How long one run's own work takes, without start-up and disk: reading the
// nine switches from the command text, transforming the value and composing
// the SET line. Reports figures only; nothing here passes or fails.
#include <benchmark/benchmark.h>

#include "driver/batch_file.h"
#include "driver/settings.h"
#include "driver/transform_value.h"
#include "text/switch_reader.h"

namespace tamrik {
namespace {

void ReadAll(TextView command) {
  Settings = SettingsRecord{};
  ShortText<80> value;
  ReadTextSwitch(command, 'v', false, "", Settings.DataText, value);
  Settings.DataText = value;
  ReadTextSwitch(command, 'n', true, "", Settings.VarName, value);
  Settings.VarName = value;
  ReadTextSwitch(command, 'j', true, "NLR", Settings.JustifyAction, value);
  Settings.JustifyAction = value;
  ReadTextSwitch(command, 's', true, "NLR", Settings.SubAction, value);
  Settings.SubAction = value;
  ReadTextSwitch(command, 'c', false, "", Settings.PadChar, value);
  Settings.PadChar = value;
  ReadTextSwitch(command, 'z', true, "YN", Settings.StripZeros, value);
  Settings.StripZeros = value;
  ReadTextSwitch(command, 'b', true, "", Settings.BatchDir, value);
  Settings.BatchDir = value;
  ReadNumberSwitch(command, 'i', 8, Settings.SubLength);
  ReadNumberSwitch(command, 'o', 8, Settings.JustifyLength);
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
