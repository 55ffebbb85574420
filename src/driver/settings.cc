#include "driver/settings.h"

namespace tamrik {

constinit SettingsRecord Settings;

}  // namespace tamrik
