/* A plug-in for the host's tests: it records every call the host makes and
 * sends the requests a test scripts, through the host's request entry like
 * any plug-in. Built with the project, never installed with the program.
 *
 * Besides the six exports it offers Probe* functions a test reaches with
 * dlopen(RTLD_NOLOAD) on the same file. PRAVEX_PROBE_JOURNAL, when set,
 * names a file each probe appends "<library> <event>" lines to, so a test
 * sees the order of events across several probes. Built with
 * PROBE_WITHOUT_VERSION it lacks FuncGetVersion, for the refusal test. */
#define _GNU_SOURCE
#include <dlfcn.h>
#include <pthread.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include "plugin/PluginAbi.h"
#include "plugins/probe/ProbeApi.h"

#define PROBE_EXPORT __attribute__((visibility("default")))
#define MAX_EVENTS 4096

static pthread_mutex_t lock = PTHREAD_MUTEX_INITIALIZER;
static ProbeEvent events[MAX_EVENTS];
static int eventCount;
static PravexHostRequest hostEntry;
static void* hostContext;
static ProbeScriptRow script[16];
static int scriptCount;

static void libraryName(char* out, size_t size) {
    Dl_info info;
    out[0] = 0;
    if (dladdr((void*)&libraryName, &info) && info.dli_fname) {
        const char* slash = strrchr(info.dli_fname, '/');
        const char* name = slash ? slash + 1 : info.dli_fname;
        snprintf(out, size, "%.*s", (int)strcspn(name, "."), name);
    }
}

static void journal(const char* event) {
    const char* path = getenv("PRAVEX_PROBE_JOURNAL");
    if (!path || !*path) return;
    FILE* f = fopen(path, "a");
    if (!f) return;
    char name[64];
    libraryName(name, sizeof name);
    fprintf(f, "%s %s\n", name, event);
    fclose(f);
}

static ProbeEvent newEvent(int32_t kind) {
    ProbeEvent e;
    memset(&e, 0, sizeof e);
    e.kind = kind;
    return e;
}

static void record(const ProbeEvent* e) {
    pthread_mutex_lock(&lock);
    if (eventCount < MAX_EVENTS) events[eventCount++] = *e;
    pthread_mutex_unlock(&lock);
}

static int32_t send(int32_t message, int32_t functionId, const void* data, int64_t length, const char* account,
                    uint8_t flag) {
    PravexPluginBlock a, b;
    memset(&a, 0, sizeof a);
    memset(&b, 0, sizeof b);
    libraryName(a.text, sizeof a.text);
    a.functionId = functionId;
    a.at40.data = (void*)data;
    if (account) snprintf(a.fundAccount, sizeof a.fundAccount, "%s", account);
    b.at40.value = length;
    if (!hostEntry) return -1;
    if (message == PRAVEX_REQ_TRADER) return hostEntry(hostContext, &a, &b, 0, flag, message);
    /* every other request carries a text in place of record A */
    return hostEntry(hostContext, (void*)data, (void*)(intptr_t)length, 0, flag, message);
}

static void runScript(int32_t trigger) {
    ProbeScriptRow rows[16];
    int n = 0;
    pthread_mutex_lock(&lock);
    for (int i = 0; i < scriptCount; ++i)
        if (script[i].onMessage == trigger) rows[n++] = script[i];
    pthread_mutex_unlock(&lock);
    for (int i = 0; i < n; ++i)
        send(rows[i].sendMessage, rows[i].functionId, rows[i].text[0] ? rows[i].text : NULL,
             rows[i].length, rows[i].account, rows[i].flag);
}

#ifndef PROBE_WITHOUT_VERSION
PROBE_EXPORT const char* FuncGetVersion(void) { return "probe 1"; }
#endif

PROBE_EXPORT int32_t FuncInit(int32_t zero) {
    ProbeEvent e = newEvent(PROBE_INIT);
    e.functionId = zero;
    record(&e);
    journal("init");
    return 0;
}

PROBE_EXPORT void FuncDestory(void) {
    ProbeEvent e = newEvent(PROBE_DESTROY);
    record(&e);
    journal("destroy");
}

PROBE_EXPORT void* FuncLoadForm(void* parent, int32_t formKind) {
    ProbeEvent e = newEvent(PROBE_LOAD_FORM);
    e.functionId = formKind;
    e.hasData = parent != NULL;
    record(&e);
    runScript(PROBE_ON_LOAD_FORM);
    return NULL;
}

PROBE_EXPORT int32_t FuncDllProcess(void* a, void* b, int32_t message, int32_t reserved, uint8_t last) {
    ProbeEvent e = newEvent(PROBE_PROCESS);
    e.message = message;
    e.last = last;
    e.hasData = a != NULL;
    (void)reserved;
    const int blockMessage = message == PRAVEX_MSG_ANSWER || message == PRAVEX_MSG_QUICK_CODES ||
                             message == PRAVEX_MSG_QUICK_PRODUCTS || message == PRAVEX_MSG_ORDER_EVENT ||
                             message == PRAVEX_MSG_RESIZED;
    if (a && blockMessage) {
        const PravexPluginBlock* block = (const PravexPluginBlock*)a;
        e.functionId = block->functionId;
        e.pushId = block->pushId;
        e.length = block->length;
        e.pushKind = block->pushKind;
        e.hasData = block->at40.data != NULL;
        if (block->at40.data && message != PRAVEX_MSG_QUICK_CODES && message != PRAVEX_MSG_QUICK_PRODUCTS) {
            int n = block->length > 0 ? block->length : 0;
            if (n > (int)sizeof e.data) n = (int)sizeof e.data;
            memcpy(e.data, block->at40.data, (size_t)n);
        }
    }
    /* commands that carry a text in place of record A */
    const int textMessage = message == 15 || message == 2015 || message == 3005 || message == 3034 ||
                            message == 3035 || message == 4002 || message == 4004 || message == 4020;
    if (a && textMessage) {
        size_t n = strnlen((const char*)a, sizeof e.data - 1);
        memcpy(e.data, a, n);
    }
    /* commands that carry a number: by address (6), or in place of record A (4001) */
    if (message == 6 && a) {
        int32_t v;
        memcpy(&v, a, sizeof v);
        e.value = v;
    }
    if (message == 4001) e.value = (int64_t)(intptr_t)a;
    if (message == PRAVEX_MSG_ANSWER && b) {
        const PravexPluginBlock* info = (const PravexPluginBlock*)b;
        if (info->at40.data) memcpy(&e.errorId, info->at40.data, sizeof e.errorId);
    }
    record(&e);
    runScript(message);
    return 0;
}

PROBE_EXPORT void FuncExeProcess(PravexHostRequest entry, void* context) {
    hostEntry = entry;
    hostContext = context;
}

PROBE_EXPORT int ProbeEventCount(void) {
    pthread_mutex_lock(&lock);
    int n = eventCount;
    pthread_mutex_unlock(&lock);
    return n;
}

PROBE_EXPORT int ProbeEventAt(int index, ProbeEvent* out) {
    int ok = 0;
    pthread_mutex_lock(&lock);
    if (index >= 0 && index < eventCount) {
        *out = events[index];
        ok = 1;
    }
    pthread_mutex_unlock(&lock);
    return ok;
}

PROBE_EXPORT void ProbeReset(void) {
    pthread_mutex_lock(&lock);
    eventCount = 0;
    scriptCount = 0;
    pthread_mutex_unlock(&lock);
}

PROBE_EXPORT void ProbeScript(const ProbeScriptRow* row) {
    pthread_mutex_lock(&lock);
    if (scriptCount < 16) script[scriptCount++] = *row;
    pthread_mutex_unlock(&lock);
}

PROBE_EXPORT int32_t ProbeSend(int32_t message, int32_t functionId, const void* data, int64_t length,
                               const char* account, uint8_t flag) {
    return send(message, functionId, data, length, account, flag);
}
