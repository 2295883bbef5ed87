#pragma once
// Update-server records: the offered file list and download progress.
#include "vendor/records/RecordSupport.h"

namespace pravex {

#pragma pack(push, 1)

// One file the update server offers (OnRecvFileList).
struct CUpdateFileField {
    char FileSize[21];            // decimal text, bytes
    char FileName[256];
    char FileKind[64];            // the terminal takes files whose kind contains "download"
    char Md5[33];                 // 32 hexadecimal digits
    char Pad[2];
};
KESTRIN_OFFSET(CUpdateFileField, FileName, 21);
KESTRIN_OFFSET(CUpdateFileField, FileKind, 277);
KESTRIN_OFFSET(CUpdateFileField, Md5, 341);
KESTRIN_SIZE(CUpdateFileField, 376);

#pragma pack(pop)

}  // namespace pravex
