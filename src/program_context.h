#pragma once

#include "platform/app_context.h"

// The program's own values as this build was configured (version, base
// directory, hosts, the kind of 7za installed) and its fixed ones (update port and waits); main() hands
// them to the app context. The locale is left for main() to adopt.
Platform::AppContext programContext();
