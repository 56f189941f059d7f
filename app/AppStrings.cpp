#include "app/AppStrings.h"

#include "app/Resource.h"
#include "platform/ui/Resources.h"

void RegisterAppStrings() { AfxRegisterString(IDS_ABOUTBOX, "&About Dalk..."); }
