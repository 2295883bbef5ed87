/* The plug-in interface: what a plug-in library exports and the records that
 * cross between the terminal (the host) and a plug-in, for 64-bit Linux
 * shared libraries. Plain C, so a plug-in can be written in C or C++ and
 * built with any compiler that follows the platform's C calling convention.
 *
 * A plug-in exports the six functions below with C linkage, under exactly
 * these names; the host refuses a library that lacks any of them. Every
 * host-to-plug-in message goes through FuncDllProcess; every request of a
 * plug-in comes back through the entry handed over by FuncExeProcess, on
 * whatever thread the plug-in is in.
 *
 * Records A and B are zero-filled blocks of PRAVEX_PLUGIN_BLOCK_SIZE bytes.
 * Only the fields named below are used; a message documents which. Many
 * messages pass simpler data: a zero-terminated text in place of record A,
 * or a small integer in place of record B (cast through intptr_t).
 */
#ifndef PRAVEX_PLUGIN_ABI_H
#define PRAVEX_PLUGIN_ABI_H

#include <stddef.h>
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

#define PRAVEX_PLUGIN_BLOCK_SIZE 136

/* One message block. */
typedef struct PravexPluginBlock {
    char text[32];          /*  0: requesting library name, or a text payload */
    int32_t functionId;     /* 32: function id, or a sub-kind */
    int32_t pushId;         /* 36: push id (pushes) */
    union {
        void* data;         /* 40: record A: the record; record B: the answer information (TRspInfo, 260 bytes) */
        int64_t value;      /* 40: record B of a trader request: the data length */
    } at40;
    int32_t length;         /* 48: record size, or a value */
    uint8_t pushKind;       /* 52: push kind (pushes) */
    char fundAccount[19];   /* 53: fund account of a trader request (may be empty) */
    uint8_t reserved[64];   /* 72: zero */
} PravexPluginBlock;

#ifdef __cplusplus
static_assert(sizeof(PravexPluginBlock) == PRAVEX_PLUGIN_BLOCK_SIZE, "plug-in block size");
static_assert(offsetof(PravexPluginBlock, functionId) == 32, "functionId offset");
static_assert(offsetof(PravexPluginBlock, at40) == 40, "data offset");
static_assert(offsetof(PravexPluginBlock, length) == 48, "length offset");
static_assert(offsetof(PravexPluginBlock, pushKind) == 52, "pushKind offset");
static_assert(offsetof(PravexPluginBlock, fundAccount) == 53, "fundAccount offset");
#endif

/* The host's request entry: context as handed over, record A, record B or a
 * value, reserved (0), flag (trader requests: 0 route the answers back, 1 no
 * answer expected), message number. Returns 0, or a negative number when the
 * request was refused or not sent. */
typedef int32_t (*PravexHostRequest)(void* context, void* a, void* b, int32_t reserved, uint8_t flag,
                                     int32_t message);

/* The six exports. */
typedef const char* (*PravexFuncGetVersion)(void);                 /* looked up, not called */
typedef int32_t (*PravexFuncInit)(int32_t zero);                     /* once, after loading */
typedef void (*PravexFuncDestory)(void);                             /* once, before unloading */
typedef void* (*PravexFuncLoadForm)(void* parentPanel, int32_t formKind); /* -> the plug-in's window or null */
typedef int32_t (*PravexFuncDllProcess)(void* a, void* b, int32_t message, int32_t reserved, uint8_t last);
typedef void (*PravexFuncExeProcess)(PravexHostRequest entry, void* context);

#define PRAVEX_PLUGIN_EXPORTS \
    X(FuncGetVersion) X(FuncInit) X(FuncDestory) X(FuncLoadForm) X(FuncDllProcess) X(FuncExeProcess)

/* Form kinds for FuncLoadForm. */
enum { PRAVEX_FORM_MAIN = 0, PRAVEX_FORM_SETTINGS = 1, PRAVEX_FORM_SECOND = 2 };

/* Host to plug-in messages (FuncDllProcess). */
enum {
    PRAVEX_MSG_STORE = 0,             /* a: address of the host's data-store reference (opaque) */
    PRAVEX_MSG_APP_LOG = 9,           /* a: address of the application log reference (opaque) */
    PRAVEX_MSG_ORDER_LOG = 11,        /* a: address of the order log reference (opaque) */
    PRAVEX_MSG_QUICK_CODES = 4,       /* a: block, at40 = the quick-code list, length 4 */
    PRAVEX_MSG_QUICK_PRODUCTS = 5,    /* a: block, at40 = the quick-product list, length 4 */
    PRAVEX_MSG_AFTER_LOAD = 8,
    PRAVEX_MSG_ORDER_EVENT = 10,      /* a: block, functionId = 2 order, 3 trade, 4 insert answer */
    PRAVEX_MSG_STATUS_COLOURS = 14,
    PRAVEX_MSG_TRADE_CARD_LOADED = 16,
    PRAVEX_MSG_NOT_CONNECTED = 4006,
    PRAVEX_MSG_SERVER_LOADED = 4008,
    PRAVEX_MSG_RESIZED = 4000,
    PRAVEX_MSG_ANSWER = 9999          /* answers and pushes: a and b are blocks */
};

/* Function id of record A for every push (message 9999). */
#define PRAVEX_PUSH_FUNCTION 620003

/* Plug-in to host requests (the entry's message number). */
enum {
    PRAVEX_REQ_STATUS_RED = 1000,     /* a: text */
    PRAVEX_REQ_STATUS_GREEN = 1001,   /* a: text */
    PRAVEX_REQ_ORDER_LOG = 3004,      /* a: text */
    PRAVEX_REQ_QUOTE_SNAPSHOT = 3023, /* a: PravexQuoteSnapshot, filled before the call returns */
    PRAVEX_REQ_UNION_DONE = 5001,     /* the unified-account step of the login is done */
    PRAVEX_REQ_TRADER = 9999          /* a: block (text = library, functionId, at40 = data,
                                         fundAccount); b: block (at40.value = data length) */
};

/* Request 3023: the plug-in sets the contract code; the host fills the rest
 * (and the code as the board writes it, at most 16 characters) from the row
 * of that contract on the quote board in front. A code that board does not
 * show, or the combination or trade-card board in front, leaves the record as
 * it was. Texts are zero-terminated, in the platform's encoding. */
typedef struct PravexQuoteSnapshot {
    char code[129];
    char lastPrice[16];
    char bidPrice[16];   /* the last price when the board shows no bid */
    char askPrice[16];   /* the last price when the board shows no ask */
    char downLimit[16];
    char upLimit[16];
} PravexQuoteSnapshot;

/* The first request number the host gives; later ones count down. */
#define PRAVEX_FIRST_PLUGIN_REQUEST (-1000000)

#ifdef __cplusplus
}
#endif

#endif /* PRAVEX_PLUGIN_ABI_H */
