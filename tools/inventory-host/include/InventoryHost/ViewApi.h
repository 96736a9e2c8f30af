#pragma once
/* The plain C interface of the host's view library (libInventoryHostView.so).
 *
 * The view is a small plug-in of the host: it links against libInventory and
 * reads the model through the exported managers, the way the other plug-ins
 * of the client do, and hands the host plain text and numbers. The host
 * loads it with dlopen after libInventory and resolves these names. */

#include <stddef.h>

#ifdef __cplusplus
extern "C" {
#endif

/* The version of this interface; the host refuses a view of another. */
#define INVENTORY_HOST_VIEW_API_VERSION 2

typedef int (*InventoryHostViewApiVersionFunction)(void);

/* Writes the model summary into `buffer` (at most `size` bytes, always
 * terminated when size > 0) and returns the length of the whole summary
 * without the terminator, as snprintf does: a result >= size means the text
 * was cut and a buffer of result + 1 bytes holds it. */
typedef size_t (*InventoryHostViewSummaryFunction)(char* buffer, size_t size);

/* How far the initial download is. */
typedef struct InventoryHostDownloadStateStruct {
    int known;        /* 0: this library build offers no download state (yet) */
    int finished;     /* 1 once the initial download has ended */
    int failed;       /* 1 when it ended with an error (then the error fields) */
    int done;         /* download objects that have reported */
    int total;        /* download objects of this download; 0 when not known */
    int errorSubSystem;
    int errorMain;
    int errorSub;
} InventoryHostDownloadStateStruct;

/* Fills `state`; returns 0 when `state` is null, else 1. */
typedef int (*InventoryHostViewDownloadStateFunction)(InventoryHostDownloadStateStruct* state);

/* Asks the plug-in, as the client's other plug-ins do before the initial
 * download, for every element kind the summary counts. */
typedef void (*InventoryHostViewRequestElementKindsFunction)(void);

#define INVENTORY_HOST_VIEW_API_VERSION_SYMBOL "InventoryHostView_ApiVersion"
#define INVENTORY_HOST_VIEW_SUMMARY_SYMBOL "InventoryHostView_Summary"
#define INVENTORY_HOST_VIEW_DOWNLOAD_STATE_SYMBOL "InventoryHostView_DownloadState"
#define INVENTORY_HOST_VIEW_REQUEST_ELEMENT_KINDS_SYMBOL "InventoryHostView_RequestElementKinds"

#ifdef __cplusplus
}
#endif
