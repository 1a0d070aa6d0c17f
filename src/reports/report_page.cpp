// TEMPORARY placeholder until this operation is built.
#include "reports/report_page.h"

void list() {}
