/*
 * Defines the progress lines as constants and registers the menu entry for lookup by id.
 */
#include "app/AppStrings.h"

#include "app/Resource.h"
#include "platform/ui/Resources.h"

const char kGoingThroughPairs[] = "Going through the pairs of points...";
const char kComparingEveryPair[] = "Going through every pair: no memory for the grid...";

void RegisterAppStrings() { AfxRegisterString(IDS_ABOUTBOX, "&About Dalk..."); }
