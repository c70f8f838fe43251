// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The kolt developers
#include "symbols/reserved_names.h"

#include <algorithm>
#include <array>

namespace kolt {
namespace {

// Prefixes that the C and C++ standards and POSIX reserve for the names
// their headers define now or may define later, each with the characters
// that may follow it for the name to be reserved ("" : any, or none).
struct ReservedPrefix {
  // Both members have the same type and the rows of kReservedPrefixes fill them by position, so
  // swapping the two declarations would still compile and would turn every prefix into a set of
  // following characters. The views own nothing: the rows point at string literals, which live as
  // long as the program. No row has an empty Prefix, and none may get one, because starts_with
  // accepts an empty argument for every name.
  std::string_view Prefix;
  // InRanges reads the set from left to right: three characters with a hyphen in the middle are a
  // range, and any other character stands for itself. "a-zX" holds the small letters and the
  // capital X; "0-9A-Z" holds digits and capitals, but neither small letters nor the underscore.
  // The set is applied to the one character right after the prefix, and the rest of the name is
  // not looked at.
  std::string_view Next;  // a set of character ranges such as "A-Z0-9"
};

// clang-format off
constexpr auto kReservedPrefixes = std::to_array<ReservedPrefix>({
    {"E", "0-9A-Z"}, {"FE_", "A-Z"}, {"LC_", "A-Z"}, {"SIG", "A-Z"}, {"SIG_", "A-Z"},
    {"PRI", "a-zX"}, {"SCN", "a-zX"}, {"is", "a-z"}, {"to", "a-z"}, {"str", "a-z"}, {"mem", "a-z"},
    {"wcs", "a-z"}, {"atomic_", "a-z"}, {"memory_order_", "a-z"}, {"ATOMIC_", "A-Z"},
    {"cnd_", "a-z"}, {"mtx_", "a-z"}, {"thrd_", "a-z"}, {"tss_", "a-z"}, {"TIME_", "A-Z"},
    {"FP_", "A-Z"}, {"MATH_", "A-Z"}, {"DBL_", "A-Z"}, {"FLT_", "A-Z"}, {"LDBL_", "A-Z"},
    {"INT", ""}, {"UINT", ""}, {"WCHAR_", ""}, {"WINT_", ""}, {"MB_", ""}, {"cr_", "a-z"},
    {"float_", ""}, {"double_", ""}, {"posix_", ""}, {"POSIX_", ""}, {"aio_", ""}, {"lio_", ""},
    {"AIO_", ""}, {"LIO_", ""}, {"d_", ""}, {"RTLD_", ""}, {"l_", ""}, {"F_", ""}, {"O_", ""},
    {"S_", ""}, {"gl_", ""}, {"GLOB_", ""}, {"gr_", ""}, {"mq_", ""}, {"MQ_", ""}, {"ai_", ""},
    {"h_", ""}, {"n_", ""}, {"p_", ""}, {"s_", ""}, {"AI_", ""}, {"NI_", ""}, {"EAI_", ""},
    {"IF_", ""}, {"ifc_", ""}, {"ifr_", ""}, {"IFF_", ""}, {"in_", ""}, {"ip_", ""}, {"sin_", ""},
    {"sin6_", ""}, {"INADDR_", ""}, {"IN6ADDR_", ""}, {"IPPROTO_", ""}, {"IN_", ""}, {"IP_", ""},
    {"IPV6_", ""}, {"INET_", ""}, {"INET6_", ""}, {"TCP_", ""}, {"POLL", ""}, {"pthread_", ""},
    {"PTHREAD_", ""}, {"pw_", ""}, {"re_", ""}, {"rm_", ""}, {"REG_", ""}, {"sched_", ""},
    {"SCHED_", ""}, {"sem_", ""}, {"SEM_", ""}, {"sa_", ""}, {"si_", ""}, {"sigev_", ""},
    {"sival_", ""}, {"uc_", ""}, {"ss_", ""}, {"SA_", ""}, {"SI_", ""}, {"SIGEV_", ""}, {"SS_", ""},
    {"BUS_", ""}, {"CLD_", ""}, {"FPE_", ""}, {"ILL_", ""}, {"POLL_", ""}, {"SEGV_", ""},
    {"TRAP_", ""}, {"ipc_", ""}, {"IPC_", ""}, {"shm_", ""}, {"SHM_", ""}, {"MAP_", ""},
    {"MCL_", ""}, {"MS_", ""}, {"PROT_", ""}, {"MADV_", ""}, {"msg_", ""}, {"MSG_", ""},
    {"rlim_", ""}, {"ru_", ""}, {"RLIM_", ""}, {"RLIMIT_", ""}, {"RUSAGE_", ""}, {"PRIO_", ""},
    {"fd_", ""}, {"fds_", ""}, {"FD_", ""}, {"cmsg_", ""}, {"CMSG_", ""}, {"SO_", ""}, {"SOL_", ""},
    {"SOCK_", ""}, {"SCM_", ""}, {"AF_", ""}, {"PF_", ""}, {"SHUT_", ""}, {"st_", ""}, {"f_", ""},
    {"ST_", ""}, {"it_", ""}, {"tv_", ""}, {"ITIMER_", ""}, {"tms_", ""}, {"iov_", ""},
    {"UIO_", ""}, {"sun_", ""}, {"uts_", ""}, {"W", "A-Z"}, {"P_", ""}, {"c_", ""}, {"TC", ""},
    {"tm_", ""}, {"clock_", ""}, {"timer_", ""}, {"CLOCK_", ""}, {"TIMER_", ""}, {"we_", ""},
    {"WRDE_", ""}, {"LOG_", ""}, {"FNM_", ""}, {"FTW_", ""}, {"MM_", ""}, {"NL_", ""}, {"RE_", ""},
    {"SEEK_", ""}, {"STDIN_", ""}, {"STDOUT_", ""}, {"STDERR_", ""}, {"_SC_", ""}, {"DT_", ""},
    {"AT_", ""}, {"UTIME_", ""}, {"UL_", ""}, {"ABDAY_", ""}, {"ABMON_", ""}, {"DAY_", ""},
    {"MON_", ""}, {"ALT_", ""}, {"ERA", ""}, {"CODESET", ""}, {"C_", ""}, {"TMAGLEN", ""},
    {"TVERS", ""}, {"TUREAD", ""},
});

// Suffixes that POSIX reserves: the types of every header, and the limits
// of <limits.h>.
constexpr auto kReservedSuffixes = std::to_array<std::string_view>({"_t", "_MAX", "_MIN"});

// Every other name that the C, C++ and POSIX headers define as a macro, in
// byte order for the binary search: what the headers of GCC 12 and glibc
// 2.36 define, GNU extensions included, and what the GNU modes of the compiler
// add ("linux", "unix", "scalb"), less the names a prefix or suffix above already
// covers.
constexpr auto kMacroNames = std::to_array<std::string_view>({
    "ACCESSPERMS", "ACCOUNTING", "ADJ_ESTERROR", "ADJ_FREQUENCY", "ADJ_MAXERROR", "ADJ_MICRO",
    "ADJ_NANO", "ADJ_OFFSET", "ADJ_OFFSET_SINGLESHOT", "ADJ_OFFSET_SS_READ", "ADJ_SETOFFSET",
    "ADJ_STATUS", "ADJ_TAI", "ADJ_TICK", "ADJ_TIMECONST", "ALLPERMS", "ALTMON_1", "ALTMON_10",
    "ALTMON_11", "ALTMON_12", "ALTMON_2", "ALTMON_3", "ALTMON_4", "ALTMON_5", "ALTMON_6",
    "ALTMON_7", "ALTMON_8", "ALTMON_9", "AM_STR", "AREGTYPE", "B0", "B1000000", "B110", "B115200",
    "B1152000", "B1200", "B134", "B150", "B1500000", "B1800", "B19200", "B200", "B2000000",
    "B230400", "B2400", "B2500000", "B300", "B3000000", "B3500000", "B38400", "B4000000", "B460800",
    "B4800", "B50", "B500000", "B57600", "B576000", "B600", "B75", "B921600", "B9600", "BIG_ENDIAN",
    "BLKTYPE", "BOOL_WIDTH", "BOOT_TIME", "BRKINT", "BS0", "BS1", "BSDLY", "BUFSIZ", "BYTE_ORDER",
    "CBAUD", "CBAUDEX", "CBRK", "CCEQ", "CDISCARD", "CDSUSP", "CEOF", "CEOL", "CEOT", "CERASE",
    "CFLUSH", "CHAR_BIT", "CHAR_WIDTH", "CHRTYPE", "CIBAUD", "CINTR", "CKILL", "CLNEXT", "CLOCAL",
    "CLOCKS_PER_SEC", "CLONE_CHILD_CLEARTID", "CLONE_CHILD_SETTID", "CLONE_DETACHED", "CLONE_FILES",
    "CLONE_FS", "CLONE_IO", "CLONE_NEWCGROUP", "CLONE_NEWIPC", "CLONE_NEWNET", "CLONE_NEWNS",
    "CLONE_NEWPID", "CLONE_NEWTIME", "CLONE_NEWUSER", "CLONE_NEWUTS", "CLONE_PARENT",
    "CLONE_PARENT_SETTID", "CLONE_PIDFD", "CLONE_PTRACE", "CLONE_SETTLS", "CLONE_SIGHAND",
    "CLONE_SYSVSEM", "CLONE_THREAD", "CLONE_UNTRACED", "CLONE_VFORK", "CLONE_VM",
    "CLOSE_RANGE_CLOEXEC", "CLOSE_RANGE_UNSHARE", "CMIN", "CMPLX", "CMPLXF", "CMPLXL", "CMSPAR",
    "CONTTYPE", "CPU_ALLOC", "CPU_ALLOC_SIZE", "CPU_AND", "CPU_AND_S", "CPU_CLR", "CPU_CLR_S",
    "CPU_COUNT", "CPU_COUNT_S", "CPU_EQUAL", "CPU_EQUAL_S", "CPU_FREE", "CPU_ISSET", "CPU_ISSET_S",
    "CPU_OR", "CPU_OR_S", "CPU_SET", "CPU_SETSIZE", "CPU_SET_S", "CPU_XOR", "CPU_XOR_S", "CPU_ZERO",
    "CPU_ZERO_S", "CQUIT", "CR0", "CR1", "CR2", "CR3", "CRDLY", "CREAD", "CREPRINT", "CRNCYSTR",
    "CRPRNT", "CRTSCTS", "CS5", "CS6", "CS7", "CS8", "CSIGNAL", "CSIZE", "CSTART", "CSTATUS",
    "CSTOP", "CSTOPB", "CSUSP", "CTIME", "CTRL", "CURRENCY_SYMBOL", "CWERASE", "DEAD_PROCESS",
    "DECIMAL_DIG", "DECIMAL_POINT", "DEFFILEMODE", "DIRTYPE", "DLFO_EH_SEGMENT_TYPE",
    "DLFO_STRUCT_HAS_EH_COUNT", "DLFO_STRUCT_HAS_EH_DBASE", "DL_CALL_FCT", "DN_ACCESS", "DN_ATTRIB",
    "DN_CREATE", "DN_DELETE", "DN_MODIFY", "DN_MULTISHOT", "DN_RENAME", "DTTOIF", "D_FMT",
    "D_T_FMT", "FALLOC_FL_COLLAPSE_RANGE", "FALLOC_FL_INSERT_RANGE", "FALLOC_FL_KEEP_SIZE",
    "FALLOC_FL_NO_HIDE_STALE", "FALLOC_FL_PUNCH_HOLE", "FALLOC_FL_UNSHARE_RANGE",
    "FALLOC_FL_ZERO_RANGE", "FAPPEND", "FASYNC", "FF0", "FF1", "FFDLY", "FFSYNC", "FIFOTYPE",
    "FIOGETOWN", "FIOSETOWN", "FLUSHO", "FNDELAY", "FNONBLOCK", "FRAC_DIGITS", "GAI_NOWAIT",
    "GAI_WAIT", "GETALL", "GETNCNT", "GETPID", "GETVAL", "GETZCNT", "GROUPING", "GROUP_FILTER_SIZE",
    "HOST_NOT_FOUND", "HUGE_VAL", "HUGE_VALF", "HUGE_VALL", "HUGE_VAL_F128", "HUGE_VAL_F32",
    "HUGE_VAL_F32X", "HUGE_VAL_F64", "HUGE_VAL_F64X", "HUPCL", "I", "ICANON", "ICRNL", "IEXTEN",
    "IFHWADDRLEN", "IFNAMSIZ", "IFTODT", "IGNBRK", "IGNCR", "IGNPAR", "IMAXBEL",
    "IN6_ARE_ADDR_EQUAL", "IN6_IS_ADDR_LINKLOCAL", "IN6_IS_ADDR_LOOPBACK", "IN6_IS_ADDR_MC_GLOBAL",
    "IN6_IS_ADDR_MC_LINKLOCAL", "IN6_IS_ADDR_MC_NODELOCAL", "IN6_IS_ADDR_MC_ORGLOCAL",
    "IN6_IS_ADDR_MC_SITELOCAL", "IN6_IS_ADDR_MULTICAST", "IN6_IS_ADDR_SITELOCAL",
    "IN6_IS_ADDR_UNSPECIFIED", "IN6_IS_ADDR_V4COMPAT", "IN6_IS_ADDR_V4MAPPED", "INFINITY",
    "INIT_PROCESS", "INLCR", "INPCK", "IPPORT_RESERVED", "ISIG", "ISTRIP", "IUCLC", "IUTF8",
    "IXANY", "IXOFF", "IXON", "LITTLE_ENDIAN", "LLONG_WIDTH", "LM_ID_BASE", "LM_ID_NEWLM",
    "LNKTYPE", "LOCK_EX", "LOCK_MAND", "LOCK_NB", "LOCK_READ", "LOCK_RW", "LOCK_SH", "LOCK_UN",
    "LOCK_WRITE", "LOGIN_PROCESS", "LONG_BIT", "LONG_WIDTH", "L_INCR", "L_SET", "L_XTND",
    "L_ctermid", "L_cuserid", "L_tmpnam", "MAGIC", "MAXFLOAT", "MAXNAMLEN", "MAX_CANON",
    "MAX_HANDLE_SZ", "MAX_INPUT", "MCAST_BLOCK_SOURCE", "MCAST_EXCLUDE", "MCAST_INCLUDE",
    "MCAST_JOIN_GROUP", "MCAST_JOIN_SOURCE_GROUP", "MCAST_LEAVE_GROUP", "MCAST_LEAVE_SOURCE_GROUP",
    "MCAST_MSFILTER", "MCAST_UNBLOCK_SOURCE", "MFD_ALLOW_SEALING", "MFD_CLOEXEC", "MFD_HUGETLB",
    "MINSIGSTKSZ", "MLOCK_ONFAULT", "MOD_CLKA", "MOD_CLKB", "MOD_ESTERROR", "MOD_FREQUENCY",
    "MOD_MAXERROR", "MOD_MICRO", "MOD_NANO", "MOD_OFFSET", "MOD_STATUS", "MOD_TAI", "MOD_TIMECONST",
    "MREMAP_DONTUNMAP", "MREMAP_FIXED", "MREMAP_MAYMOVE", "M_1_PI", "M_1_PIf", "M_1_PIf128",
    "M_1_PIf32", "M_1_PIf32x", "M_1_PIf64", "M_1_PIf64x", "M_1_PIl", "M_2_PI", "M_2_PIf",
    "M_2_PIf128", "M_2_PIf32", "M_2_PIf32x", "M_2_PIf64", "M_2_PIf64x", "M_2_PIl", "M_2_SQRTPI",
    "M_2_SQRTPIf", "M_2_SQRTPIf128", "M_2_SQRTPIf32", "M_2_SQRTPIf32x", "M_2_SQRTPIf64",
    "M_2_SQRTPIf64x", "M_2_SQRTPIl", "M_E", "M_Ef", "M_Ef128", "M_Ef32", "M_Ef32x", "M_Ef64",
    "M_Ef64x", "M_El", "M_LN10", "M_LN10f", "M_LN10f128", "M_LN10f32", "M_LN10f32x", "M_LN10f64",
    "M_LN10f64x", "M_LN10l", "M_LN2", "M_LN2f", "M_LN2f128", "M_LN2f32", "M_LN2f32x", "M_LN2f64",
    "M_LN2f64x", "M_LN2l", "M_LOG10E", "M_LOG10Ef", "M_LOG10Ef128", "M_LOG10Ef32", "M_LOG10Ef32x",
    "M_LOG10Ef64", "M_LOG10Ef64x", "M_LOG10El", "M_LOG2E", "M_LOG2Ef", "M_LOG2Ef128", "M_LOG2Ef32",
    "M_LOG2Ef32x", "M_LOG2Ef64", "M_LOG2Ef64x", "M_LOG2El", "M_PI", "M_PI_2", "M_PI_2f",
    "M_PI_2f128", "M_PI_2f32", "M_PI_2f32x", "M_PI_2f64", "M_PI_2f64x", "M_PI_2l", "M_PI_4",
    "M_PI_4f", "M_PI_4f128", "M_PI_4f32", "M_PI_4f32x", "M_PI_4f64", "M_PI_4f64x", "M_PI_4l",
    "M_PIf", "M_PIf128", "M_PIf32", "M_PIf32x", "M_PIf64", "M_PIf64x", "M_PIl", "M_SQRT1_2",
    "M_SQRT1_2f", "M_SQRT1_2f128", "M_SQRT1_2f32", "M_SQRT1_2f32x", "M_SQRT1_2f64", "M_SQRT1_2f64x",
    "M_SQRT1_2l", "M_SQRT2", "M_SQRT2f", "M_SQRT2f128", "M_SQRT2f32", "M_SQRT2f32x", "M_SQRT2f64",
    "M_SQRT2f64x", "M_SQRT2l", "NAN", "NCCS", "NEGATIVE_SIGN", "NETDB_INTERNAL", "NETDB_SUCCESS",
    "NEW_TIME", "NFDBITS", "NGREG", "NL0", "NL1", "NLDLY", "NOEXPR", "NOFLSH", "NOSTR",
    "NO_ADDRESS", "NO_DATA", "NO_RECOVERY", "NSIG", "NSS_BUFLEN_GROUP", "NSS_BUFLEN_PASSWD", "NULL",
    "NZERO", "N_CS_PRECEDES", "N_SEP_BY_SPACE", "N_SIGN_POSN", "OCRNL", "OFDEL", "OFILL", "OLCUC",
    "OLD_TIME", "ONCE_FLAG_INIT", "ONLCR", "ONLRET", "ONOCR", "OPOST", "PARENB", "PARMRK", "PARODD",
    "PDP_ENDIAN", "PENDIN", "PIPE_BUF", "PKEY_DISABLE_ACCESS", "PKEY_DISABLE_WRITE", "PM_STR",
    "POSITIVE_SIGN", "PTRDIFF_WIDTH", "RADIXCHAR", "REGS_FIXED", "REGS_REALLOCATE",
    "REGS_UNALLOCATED", "REGTYPE", "RENAME_EXCHANGE", "RENAME_NOREPLACE", "RENAME_WHITEOUT",
    "RLIM64_INFINITY", "RUN_LVL", "RWF_APPEND", "RWF_DSYNC", "RWF_HIPRI", "RWF_NOAPPEND",
    "RWF_NOWAIT", "RWF_SYNC", "RWF_WRITE_LIFE_NOT_SET", "RWH_WRITE_LIFE_EXTREME",
    "RWH_WRITE_LIFE_LONG", "RWH_WRITE_LIFE_MEDIUM", "RWH_WRITE_LIFE_NONE", "RWH_WRITE_LIFE_NOT_SET",
    "RWH_WRITE_LIFE_SHORT", "R_OK", "SCHAR_WIDTH", "SCOPE_DELIMITER", "SETALL", "SETVAL", "SHMLBA",
    "SHRT_WIDTH", "SIOCATMARK", "SIOCGPGRP", "SIOCGSTAMPNS_OLD", "SIOCGSTAMP_OLD", "SIOCSPGRP",
    "SIZE_WIDTH", "SNAN", "SNANF", "SNANF128", "SNANF32", "SNANF32X", "SNANF64", "SNANF64X",
    "SNANL", "SOMAXCONN", "SPLICE_F_GIFT", "SPLICE_F_MORE", "SPLICE_F_MOVE", "SPLICE_F_NONBLOCK",
    "STATX_ALL", "STATX_ATIME", "STATX_ATTR_APPEND", "STATX_ATTR_AUTOMOUNT",
    "STATX_ATTR_COMPRESSED", "STATX_ATTR_DAX", "STATX_ATTR_ENCRYPTED", "STATX_ATTR_IMMUTABLE",
    "STATX_ATTR_MOUNT_ROOT", "STATX_ATTR_NODUMP", "STATX_ATTR_VERITY", "STATX_BASIC_STATS",
    "STATX_BLOCKS", "STATX_BTIME", "STATX_CTIME", "STATX_DIOALIGN", "STATX_GID", "STATX_INO",
    "STATX_MNT_ID", "STATX_MODE", "STATX_MTIME", "STATX_NLINK", "STATX_SIZE", "STATX_TYPE",
    "STATX_UID", "STA_CLK", "STA_CLOCKERR", "STA_DEL", "STA_FLL", "STA_FREQHOLD", "STA_INS",
    "STA_MODE", "STA_NANO", "STA_PLL", "STA_PPSERROR", "STA_PPSFREQ", "STA_PPSJITTER",
    "STA_PPSSIGNAL", "STA_PPSTIME", "STA_PPSWANDER", "STA_RONLY", "STA_UNSYNC", "SUN_LEN",
    "SYMTYPE", "SYNC_FILE_RANGE_WAIT_AFTER", "SYNC_FILE_RANGE_WAIT_BEFORE", "SYNC_FILE_RANGE_WRITE",
    "SYNC_FILE_RANGE_WRITE_AND_WAIT", "SYS_NMLN", "SYS_accept", "SYS_accept4", "SYS_access",
    "SYS_acct", "SYS_add_key", "SYS_adjtimex", "SYS_afs_syscall", "SYS_alarm", "SYS_arch_prctl",
    "SYS_bind", "SYS_bpf", "SYS_brk", "SYS_capget", "SYS_capset", "SYS_chdir", "SYS_chmod",
    "SYS_chown", "SYS_chroot", "SYS_clock_adjtime", "SYS_clock_getres", "SYS_clock_gettime",
    "SYS_clock_nanosleep", "SYS_clock_settime", "SYS_clone", "SYS_clone3", "SYS_close",
    "SYS_close_range", "SYS_connect", "SYS_copy_file_range", "SYS_creat", "SYS_create_module",
    "SYS_delete_module", "SYS_dup", "SYS_dup2", "SYS_dup3", "SYS_epoll_create", "SYS_epoll_create1",
    "SYS_epoll_ctl", "SYS_epoll_ctl_old", "SYS_epoll_pwait", "SYS_epoll_pwait2", "SYS_epoll_wait",
    "SYS_epoll_wait_old", "SYS_eventfd", "SYS_eventfd2", "SYS_execve", "SYS_execveat", "SYS_exit",
    "SYS_exit_group", "SYS_faccessat", "SYS_faccessat2", "SYS_fadvise64", "SYS_fallocate",
    "SYS_fanotify_init", "SYS_fanotify_mark", "SYS_fchdir", "SYS_fchmod", "SYS_fchmodat",
    "SYS_fchown", "SYS_fchownat", "SYS_fcntl", "SYS_fdatasync", "SYS_fgetxattr", "SYS_finit_module",
    "SYS_flistxattr", "SYS_flock", "SYS_fork", "SYS_fremovexattr", "SYS_fsconfig", "SYS_fsetxattr",
    "SYS_fsmount", "SYS_fsopen", "SYS_fspick", "SYS_fstat", "SYS_fstatfs", "SYS_fsync",
    "SYS_ftruncate", "SYS_futex", "SYS_futex_waitv", "SYS_futimesat", "SYS_get_kernel_syms",
    "SYS_get_mempolicy", "SYS_get_robust_list", "SYS_get_thread_area", "SYS_getcpu", "SYS_getcwd",
    "SYS_getdents", "SYS_getdents64", "SYS_getegid", "SYS_geteuid", "SYS_getgid", "SYS_getgroups",
    "SYS_getitimer", "SYS_getpeername", "SYS_getpgid", "SYS_getpgrp", "SYS_getpid", "SYS_getpmsg",
    "SYS_getppid", "SYS_getpriority", "SYS_getrandom", "SYS_getresgid", "SYS_getresuid",
    "SYS_getrlimit", "SYS_getrusage", "SYS_getsid", "SYS_getsockname", "SYS_getsockopt",
    "SYS_gettid", "SYS_gettimeofday", "SYS_getuid", "SYS_getxattr", "SYS_init_module",
    "SYS_inotify_add_watch", "SYS_inotify_init", "SYS_inotify_init1", "SYS_inotify_rm_watch",
    "SYS_io_cancel", "SYS_io_destroy", "SYS_io_getevents", "SYS_io_pgetevents", "SYS_io_setup",
    "SYS_io_submit", "SYS_io_uring_enter", "SYS_io_uring_register", "SYS_io_uring_setup",
    "SYS_ioctl", "SYS_ioperm", "SYS_iopl", "SYS_ioprio_get", "SYS_ioprio_set", "SYS_kcmp",
    "SYS_kexec_file_load", "SYS_kexec_load", "SYS_keyctl", "SYS_kill", "SYS_landlock_add_rule",
    "SYS_landlock_create_ruleset", "SYS_landlock_restrict_self", "SYS_lchown", "SYS_lgetxattr",
    "SYS_link", "SYS_linkat", "SYS_listen", "SYS_listxattr", "SYS_llistxattr", "SYS_lookup_dcookie",
    "SYS_lremovexattr", "SYS_lseek", "SYS_lsetxattr", "SYS_lstat", "SYS_madvise", "SYS_mbind",
    "SYS_membarrier", "SYS_memfd_create", "SYS_memfd_secret", "SYS_migrate_pages", "SYS_mincore",
    "SYS_mkdir", "SYS_mkdirat", "SYS_mknod", "SYS_mknodat", "SYS_mlock", "SYS_mlock2",
    "SYS_mlockall", "SYS_mmap", "SYS_modify_ldt", "SYS_mount", "SYS_mount_setattr",
    "SYS_move_mount", "SYS_move_pages", "SYS_mprotect", "SYS_mq_getsetattr", "SYS_mq_notify",
    "SYS_mq_open", "SYS_mq_timedreceive", "SYS_mq_timedsend", "SYS_mq_unlink", "SYS_mremap",
    "SYS_msgctl", "SYS_msgget", "SYS_msgrcv", "SYS_msgsnd", "SYS_msync", "SYS_munlock",
    "SYS_munlockall", "SYS_munmap", "SYS_name_to_handle_at", "SYS_nanosleep", "SYS_newfstatat",
    "SYS_nfsservctl", "SYS_open", "SYS_open_by_handle_at", "SYS_open_tree", "SYS_openat",
    "SYS_openat2", "SYS_pause", "SYS_perf_event_open", "SYS_personality", "SYS_pidfd_getfd",
    "SYS_pidfd_open", "SYS_pidfd_send_signal", "SYS_pipe", "SYS_pipe2", "SYS_pivot_root",
    "SYS_pkey_alloc", "SYS_pkey_free", "SYS_pkey_mprotect", "SYS_poll", "SYS_ppoll", "SYS_prctl",
    "SYS_pread64", "SYS_preadv", "SYS_preadv2", "SYS_prlimit64", "SYS_process_madvise",
    "SYS_process_mrelease", "SYS_process_vm_readv", "SYS_process_vm_writev", "SYS_pselect6",
    "SYS_ptrace", "SYS_putpmsg", "SYS_pwrite64", "SYS_pwritev", "SYS_pwritev2", "SYS_query_module",
    "SYS_quotactl", "SYS_quotactl_fd", "SYS_read", "SYS_readahead", "SYS_readlink",
    "SYS_readlinkat", "SYS_readv", "SYS_reboot", "SYS_recvfrom", "SYS_recvmmsg", "SYS_recvmsg",
    "SYS_remap_file_pages", "SYS_removexattr", "SYS_rename", "SYS_renameat", "SYS_renameat2",
    "SYS_request_key", "SYS_restart_syscall", "SYS_rmdir", "SYS_rseq", "SYS_rt_sigaction",
    "SYS_rt_sigpending", "SYS_rt_sigprocmask", "SYS_rt_sigqueueinfo", "SYS_rt_sigreturn",
    "SYS_rt_sigsuspend", "SYS_rt_sigtimedwait", "SYS_rt_tgsigqueueinfo",
    "SYS_sched_get_priority_max", "SYS_sched_get_priority_min", "SYS_sched_getaffinity",
    "SYS_sched_getattr", "SYS_sched_getparam", "SYS_sched_getscheduler",
    "SYS_sched_rr_get_interval", "SYS_sched_setaffinity", "SYS_sched_setattr", "SYS_sched_setparam",
    "SYS_sched_setscheduler", "SYS_sched_yield", "SYS_seccomp", "SYS_security", "SYS_select",
    "SYS_semctl", "SYS_semget", "SYS_semop", "SYS_semtimedop", "SYS_sendfile", "SYS_sendmmsg",
    "SYS_sendmsg", "SYS_sendto", "SYS_set_mempolicy", "SYS_set_mempolicy_home_node",
    "SYS_set_robust_list", "SYS_set_thread_area", "SYS_set_tid_address", "SYS_setdomainname",
    "SYS_setfsgid", "SYS_setfsuid", "SYS_setgid", "SYS_setgroups", "SYS_sethostname",
    "SYS_setitimer", "SYS_setns", "SYS_setpgid", "SYS_setpriority", "SYS_setregid", "SYS_setresgid",
    "SYS_setresuid", "SYS_setreuid", "SYS_setrlimit", "SYS_setsid", "SYS_setsockopt",
    "SYS_settimeofday", "SYS_setuid", "SYS_setxattr", "SYS_shmat", "SYS_shmctl", "SYS_shmdt",
    "SYS_shmget", "SYS_shutdown", "SYS_sigaltstack", "SYS_signalfd", "SYS_signalfd4", "SYS_socket",
    "SYS_socketpair", "SYS_splice", "SYS_stat", "SYS_statfs", "SYS_statx", "SYS_swapoff",
    "SYS_swapon", "SYS_symlink", "SYS_symlinkat", "SYS_sync", "SYS_sync_file_range", "SYS_syncfs",
    "SYS_sysfs", "SYS_sysinfo", "SYS_syslog", "SYS_tee", "SYS_tgkill", "SYS_time",
    "SYS_timer_create", "SYS_timer_delete", "SYS_timer_getoverrun", "SYS_timer_gettime",
    "SYS_timer_settime", "SYS_timerfd_create", "SYS_timerfd_gettime", "SYS_timerfd_settime",
    "SYS_times", "SYS_tkill", "SYS_truncate", "SYS_tuxcall", "SYS_umask", "SYS_umount2",
    "SYS_uname", "SYS_unlink", "SYS_unlinkat", "SYS_unshare", "SYS_uselib", "SYS_userfaultfd",
    "SYS_ustat", "SYS_utime", "SYS_utimensat", "SYS_utimes", "SYS_vfork", "SYS_vhangup",
    "SYS_vmsplice", "SYS_vserver", "SYS_wait4", "SYS_waitid", "SYS_write", "SYS_writev", "TAB0",
    "TAB1", "TAB2", "TAB3", "TABDLY", "TEMP_FAILURE_RETRY", "TGEXEC", "TGREAD", "TGWRITE",
    "THOUSANDS_SEP", "THOUSEP", "TH_ACK", "TH_FIN", "TH_PUSH", "TH_RST", "TH_SYN", "TH_URG",
    "TIMESPEC_TO_TIMEVAL", "TIMEVAL_TO_TIMESPEC", "TIOCSER_TEMT", "TMAGIC", "TOEXEC", "TOREAD",
    "TOSTOP", "TOWRITE", "TRY_AGAIN", "TSGID", "TSS_DTOR_ITERATIONS", "TSUID", "TSVTX",
    "TTYDEF_CFLAG", "TTYDEF_IFLAG", "TTYDEF_LFLAG", "TTYDEF_OFLAG", "TTYDEF_SPEED", "TUEXEC",
    "TUWRITE", "T_FMT", "T_FMT_AMPM", "UCHAR_WIDTH", "ULLONG_WIDTH", "ULONG_WIDTH", "USER_PROCESS",
    "USHRT_WIDTH", "UTMPX_FILE", "UTMPX_FILENAME", "VDISCARD", "VEOF", "VEOL", "VEOL2", "VERASE",
    "VINTR", "VKILL", "VLNEXT", "VMIN", "VQUIT", "VREPRINT", "VSTART", "VSTOP", "VSUSP", "VSWTC",
    "VT0", "VT1", "VTDLY", "VTIME", "VWERASE", "W_EXITCODE", "W_OK", "W_STOPCODE", "XCASE", "XTABS",
    "X_OK", "YESEXPR", "YESSTR", "acos", "acosh", "alignas", "alignof", "alloca", "and", "and_eq",
    "asin", "asinh", "assert", "assert_perror", "atan", "atan2", "atanh", "basename", "be16toh",
    "be32toh", "be64toh", "bitand", "bitor", "bool", "carg", "cbrt", "ceil", "cimag", "compl",
    "complex", "conj", "copysign", "cos", "cosh", "cproj", "creal", "erf", "erfc", "errno", "exp",
    "exp2", "expm1", "fabs", "false", "fdim", "floor", "fma", "fmax", "fmin", "fmod", "fpclassify",
    "frexp", "htobe16", "htobe32", "htobe64", "htole16", "htole32", "htole64", "hypot",
    "ifa_broadaddr", "ifa_dstaddr", "ilogb", "kill_dependency", "ldexp", "le16toh", "le32toh",
    "le64toh", "lgamma", "linux", "llrint", "llround", "log", "log10", "log1p", "log2", "logb",
    "lrint", "lround", "math_errhandling", "nearbyint", "nextafter", "nexttoward", "noreturn",
    "not", "not_eq", "offsetof", "or", "or_eq", "pow", "remainder", "remquo", "rint", "round",
    "s6_addr", "s6_addr16", "s6_addr32", "scalb", "scalbln", "scalbn", "setjmp", "sigmask",
    "signbit", "sigsetjmp", "sin", "sinh", "sqrt", "static_assert", "stderr", "stdin", "stdout",
    "tan", "tanh", "tgamma", "thread_local", "timeradd", "timerclear", "timercmp", "timerisset",
    "timersub", "true", "trunc", "unix", "va_arg", "va_copy", "va_end", "va_start", "xor", "xor_eq",
});
// clang-format on
static_assert(std::ranges::is_sorted(kMacroNames));

// Takes the set apart from the front, one range or one single character a pass, until a piece
// holds c or nothing is left. The view is passed by value, so remove_prefix moves the start of a
// local copy and the table row stays as it is. For 'X' in "a-zX", the first pass finds 'X' outside
// a to z and drops three characters, and the second compares it with the remaining "X" and
// succeeds. Every pass shortens the view, so the loop ends for any set.
bool InRanges(char c, std::string_view ranges) {
  while (!ranges.empty()) {
    // The size has to be tested first, since indexing a string_view past its end is undefined.
    // Once "a-z" is gone from "a-zX", one character is left and there is no ranges[1] to read. A
    // set that ends in a hyphen, such as "a-", is too short for a range, so its two characters
    // would each stand for themselves.
    if (ranges.size() >= 3 && ranges[1] == '-') {
      // Both ends belong to the range: "A-Z" holds 'A' as well as 'Z'. The lower end must be
      // written first, because no character is both at least 'Z' and at most 'A', and a range
      // written "Z-A" would match nothing without any error. Case counts, so 'e' is not in "A-Z".
      if (c >= ranges[0] && c <= ranges[2]) return true;
      // The whole range goes at once. If just its first character were dropped, "a-zX" would leave
      // "-zX", and the next pass would take the hyphen for a member of the set. With "0-9A-Z" the
      // three characters removed leave "A-Z", which is again read as a range.
      ranges.remove_prefix(3);
    } else {
      // The loop condition guarantees at least one character here, so ranges[0] can be read even
      // when the size test above has failed.
      if (c == ranges[0]) return true;
      ranges.remove_prefix(1);
    }
  }
  // Reached when no piece holds c, and at once for an empty set. That is the opposite of what an
  // empty Next means in a table row, so the caller must not pass one on.
  return false;
}

// Tries the rows one after another and stops at the first that accepts the name. A row that fails
// settles nothing, because a name can begin with more than one prefix: "SIG_DFL" begins with
// "SIG", but the underscore is not in "A-Z", and it is the row for "SIG_" that accepts it, by the
// 'D'. The order of the rows therefore affects how soon a match is found, not the result, and new
// rows can go anywhere.
bool HasReservedPrefix(std::string_view name) {
  return std::ranges::any_of(kReservedPrefixes, [name](const ReservedPrefix& reserved) {
    // The comparison is case-sensitive, so the row for "to" concerns "total" but not "Total". A
    // name shorter than the prefix fails here too; past this line the name is at least as long as
    // the prefix, which the substr call below relies on, as it throws for a position beyond the
    // end.
    if (!name.starts_with(reserved.Prefix)) return false;
    // With no condition on the next character, the prefix alone is enough: "INT", "INTRO" and
    // "INT_WIDTH" are all reserved by the row for "INT", and "p_value" by the row for "p_". This
    // has to come before the InRanges call, which answers false for an empty set and would leave
    // such rows without effect.
    if (reserved.Next.empty()) return true;
    // When the name is the prefix and nothing more, the position equals the size, which substr
    // permits; it then gives an empty view. For "EOF" and the prefix "E" the rest is "OF".
    std::string_view rest = name.substr(reserved.Prefix.size());
    // A row with a set needs a character to test, so the bare prefix is not reserved by it: "E"
    // passes and "is" passes. The emptiness test must come first, as front() of an empty view is
    // undefined. "EOF" and "E2" are reserved, by 'O' and '2', while "Event" is not, since 'v' is
    // outside "0-9A-Z". Likewise "island" is reserved, but "isOpen" and "is_open" are not.
    return !rest.empty() && InRanges(rest.front(), reserved.Next);
  });
}

}  // namespace

// A name is reserved as soon as one of three tests says so: the exact list, the suffixes or the
// prefixes. The tables depend on each other, because kMacroNames leaves out what the other two
// cover. Removing or narrowing a prefix row can thus let a real macro through: "SEEK_SET" is
// caught by "SEEK_" alone and would then have to be added to the list. A true result makes
// IsUsableIdentifier refuse the text, so that in C++ ConstantName turns "errno" into
// "Topic_errno".
bool IsReservedLibraryName(std::string_view name) {
  // Matches whole names only: "log" is found, "logs" and "logger" are not. The search relies on
  // the order of the table, in which capitals come before the underscore and the underscore before
  // small letters, and digits are compared one by one: "CPU_SETSIZE" stands before "CPU_SET_S",
  // and "B1000000" before "B110". An entry put in the wrong place fails the static_assert at
  // compile time; a duplicate does not, and does no harm to the search.
  if (std::ranges::binary_search(kMacroNames, name)) return true;
  // The suffix test needs no entry in the list: "RAND_MAX" is not there and is caught here. Case
  // and underscore both count, so "retry_MAX" and "count_t" are reserved while "retry_max" and
  // "count" are not. The suffix has to be the very end of the name; "retry_MAXIMUM" passes this
  // test.
  if (std::ranges::any_of(kReservedSuffixes,
                          [name](std::string_view suffix) { return name.ends_with(suffix); })) {
    return true;
  }
  // The last test decides alone, since the other two have already failed. "SIGINT" is in no list
  // and has no reserved suffix, but "SIG" followed by 'I' makes it reserved. "price" gets through
  // all three: its start matches neither "p_" nor "pw_", and "PRI" differs in case. An empty name
  // also gives false here; it is IsUsableIdentifier that turns it away, before it calls this
  // function.
  return HasReservedPrefix(name);
}

}  // namespace kolt
