#pragma once

// Burnlet's one reporting routine. Every layer reports through aicupg_log_msg; the program
// installs one hook that prints the line (and writes the log file). The place of a report is
// the reporting function's name and a number that identifies the spot in that function.

namespace burnlet {

enum aicupg_log_level {
    LOG_PLAIN = -1,
    LOG_EMERG = 0,
    LOG_ALERT = 1,
    LOG_CRIT = 2,
    LOG_ERR = 3,
    LOG_WARNING = 4,
    LOG_NOTICE = 5,
    LOG_INFO = 6,
    LOG_DEBUG = 7,
};

using aicupg_log_hook = void (*)(int level, const char *text);

void aicupg_log_hook_register(aicupg_log_hook hook);
int aicupg_log_msg(int level, const char *place, int number, const char *format, ...)
    __attribute__((format(printf, 4, 5)));

} // namespace burnlet

#define pr_emerg(...) ::burnlet::aicupg_log_msg(::burnlet::LOG_EMERG, __func__, __LINE__, __VA_ARGS__)
#define pr_err(...) ::burnlet::aicupg_log_msg(::burnlet::LOG_ERR, __func__, __LINE__, __VA_ARGS__)
#define pr_warn(...) ::burnlet::aicupg_log_msg(::burnlet::LOG_WARNING, __func__, __LINE__, __VA_ARGS__)
#define pr_info(...) ::burnlet::aicupg_log_msg(::burnlet::LOG_INFO, __func__, __LINE__, __VA_ARGS__)
#define pr_debug(...) ::burnlet::aicupg_log_msg(::burnlet::LOG_DEBUG, __func__, __LINE__, __VA_ARGS__)
#define pr_plain(...) ::burnlet::aicupg_log_msg(::burnlet::LOG_PLAIN, nullptr, 0, __VA_ARGS__)
// Reports whose place is not the function they are written in (a named step of a routine).
#define pr_err_at(place, ...) ::burnlet::aicupg_log_msg(::burnlet::LOG_ERR, place, __LINE__, __VA_ARGS__)
#define pr_warn_at(place, ...) ::burnlet::aicupg_log_msg(::burnlet::LOG_WARNING, place, __LINE__, __VA_ARGS__)
#define pr_info_at(place, ...) ::burnlet::aicupg_log_msg(::burnlet::LOG_INFO, place, __LINE__, __VA_ARGS__)
#define pr_debug_at(place, ...) ::burnlet::aicupg_log_msg(::burnlet::LOG_DEBUG, place, __LINE__, __VA_ARGS__)
