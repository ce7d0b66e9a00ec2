#include "web_model/calendar_records/calendar_records.h"
