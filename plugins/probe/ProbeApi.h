/* The probe plug-in's test-side interface (see probe.c). */
#ifndef PRAVEX_PROBE_API_H
#define PRAVEX_PROBE_API_H

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

enum { PROBE_INIT = 1, PROBE_LOAD_FORM, PROBE_PROCESS, PROBE_DESTROY };

/* One call the host made. */
typedef struct ProbeEvent {
    int32_t kind;        /* PROBE_INIT ... */
    int32_t message;     /* FuncDllProcess: the message number */
    int32_t functionId;  /* record A at 32 (FuncLoadForm: the form kind) */
    int32_t pushId;      /* record A at 36 (answers: the request number) */
    int32_t length;      /* record A at 48 */
    int32_t pushKind;    /* record A at 52 */
    int32_t last;
    int32_t hasData;     /* record A (or its data pointer) was not null */
    int32_t errorId;     /* answers: ErrorID of the answer information */
    char data[64];       /* the first bytes of the record at 40 */
    int64_t value;       /* command 6: the 32-bit value at record A; 4001: record A taken as a number */
} ProbeEvent;

/* When the probe gets message `onMessage` (PROBE_ON_LOAD_FORM: when its form is
 * built) it sends request `sendMessage` to the host. */
#define PROBE_ON_LOAD_FORM (-1)
typedef struct ProbeScriptRow {
    int32_t onMessage;
    int32_t sendMessage;
    int32_t functionId;
    int64_t length;
    uint8_t flag;
    char account[20];
    char text[64];
} ProbeScriptRow;

typedef int (*ProbeEventCountFn)(void);
typedef int (*ProbeEventAtFn)(int, ProbeEvent*);
typedef void (*ProbeResetFn)(void);
typedef void (*ProbeScriptFn)(const ProbeScriptRow*);
typedef int32_t (*ProbeSendFn)(int32_t message, int32_t functionId, const void* data, int64_t length,
                               const char* account, uint8_t flag);

#ifdef __cplusplus
}
#endif

#endif
