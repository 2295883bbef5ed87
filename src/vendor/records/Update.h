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
    // The release's signed statement of the file (see vendor/UpdateSignature.h).
    char Version[32];             // dotted version of the file, "6.1.3.231"
    char Sha256[65];              // 64 hexadecimal digits
    char Signature[129];          // Ed25519 signature, 128 hexadecimal digits
    char Pad2[2];
};
KESTRIN_OFFSET(CUpdateFileField, FileName, 21);
KESTRIN_OFFSET(CUpdateFileField, FileKind, 277);
KESTRIN_OFFSET(CUpdateFileField, Md5, 341);
KESTRIN_OFFSET(CUpdateFileField, Version, 376);
KESTRIN_OFFSET(CUpdateFileField, Sha256, 408);
KESTRIN_OFFSET(CUpdateFileField, Signature, 473);
KESTRIN_SIZE(CUpdateFileField, 604);

#pragma pack(pop)

}  // namespace pravex
