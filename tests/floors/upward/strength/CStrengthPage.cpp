#include "strength/CStrengthPage.h"
#include "aerobic/CAerobicPage.h"
#include "store/Clock.h"
#include "strength/StrengthRecords.h"
