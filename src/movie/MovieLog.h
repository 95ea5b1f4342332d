#pragma once

// One diagnostic line of the engine to standard error; carries no behaviour.
void movieLog(const char* format, ...) __attribute__((format(printf, 1, 2)));
