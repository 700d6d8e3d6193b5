#include "strength/CStrengthPage.h"
#include "strength/StrengthRecords.h"
#include "store/Clock.h"
#include "aerobic/CAerobicPage.h"
