#include "driver/settings.h"

namespace tamrik {

SettingsRecord Settings;

}  // namespace tamrik
