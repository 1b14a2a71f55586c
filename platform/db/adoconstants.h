#pragma once
// The numbers the data-access objects take and give, under the names the screens' code uses
// (cursor and lock kinds, command kinds, states, field and parameter types). The values are
// those the system's code compares against, so "State() == adStateExecuting" reads as written.

namespace platform::db {

// Where the cursor lives. Every recordset here is client-side; the property is kept so callers
// that set it keep compiling and reading back what they set.
inline constexpr int adUseServer = 2;
inline constexpr int adUseClient = 3;

// Cursor kinds.
inline constexpr int adOpenUnspecified = -1;
inline constexpr int adOpenForwardOnly = 0;
inline constexpr int adOpenKeyset = 1;
inline constexpr int adOpenDynamic = 2;
inline constexpr int adOpenStatic = 3;

// Lock kinds: a recordset writes back to its tables only with 3 (row by row) or 4 (batch).
inline constexpr int adLockUnspecified = -1;
inline constexpr int adLockReadOnly = 1;
inline constexpr int adLockPessimistic = 2;
inline constexpr int adLockOptimistic = 3;
inline constexpr int adLockBatchOptimistic = 4;

// Command kinds and execute options (may be or-ed together).
inline constexpr int adCmdUnspecified = -1;
inline constexpr int adCmdText = 1;
inline constexpr int adCmdTable = 2;
inline constexpr int adCmdStoredProc = 4;
inline constexpr int adCmdUnknown = 8;
inline constexpr int adAsyncExecute = 16;
// With adAsyncExecute: the opening thread never waits for the first rows. A list is read where
// it is opened when its first block comes at once (its page shows without a worker's wake-up);
// a reading nobody looks at row by row (the totals beside a list) would only keep the window
// from its events meanwhile.
inline constexpr int adAsyncFetchNonBlocking = 64;
inline constexpr int adExecuteNoRecords = 128;
inline constexpr int adCmdTableDirect = 512;

// Object states. 2 and 8 never occur here (rows are fetched in one go), but stay defined
// because screens compare against them.
inline constexpr int adStateClosed = 0;
inline constexpr int adStateOpen = 1;
inline constexpr int adStateConnecting = 2;
inline constexpr int adStateExecuting = 4;
inline constexpr int adStateFetching = 8;

// adStatus of ExecuteComplete: finished, failed (pError is set), cancelled.
inline constexpr int adStatusOK = 1;
inline constexpr int adStatusErrorsOccurred = 2;
inline constexpr int adStatusCancelled = 3;

// Field and parameter types.
inline constexpr int adEmpty = 0;
inline constexpr int adSmallInt = 2;
inline constexpr int adInteger = 3;
inline constexpr int adSingle = 4;
inline constexpr int adDouble = 5;
inline constexpr int adCurrency = 6;
inline constexpr int adDate = 7;
inline constexpr int adBSTR = 8;
inline constexpr int adBoolean = 11;
inline constexpr int adVariant = 12;
inline constexpr int adDecimal = 14;
inline constexpr int adTinyInt = 16;
inline constexpr int adUnsignedTinyInt = 17;
inline constexpr int adUnsignedSmallInt = 18;
inline constexpr int adUnsignedInt = 19;
inline constexpr int adBigInt = 20;
inline constexpr int adBinary = 128;
inline constexpr int adChar = 129;
inline constexpr int adWChar = 130;
inline constexpr int adNumeric = 131;
inline constexpr int adDBDate = 133;
inline constexpr int adDBTime = 134;
inline constexpr int adDBTimeStamp = 135;
inline constexpr int adVarChar = 200;
inline constexpr int adLongVarChar = 201;
inline constexpr int adVarWChar = 202;
inline constexpr int adLongVarWChar = 203;
inline constexpr int adLongVarBinary = 205;

// Parameter directions.
inline constexpr int adParamUnknown = 0;
inline constexpr int adParamInput = 1;
inline constexpr int adParamOutput = 2;
inline constexpr int adParamInputOutput = 3;
inline constexpr int adParamReturnValue = 4;

// Field attributes (Fields().Append's last argument).
inline constexpr int adFldUnspecified = -1;
inline constexpr int adFldUpdatable = 0x4;
inline constexpr int adFldFixed = 0x10;
inline constexpr int adFldIsNullable = 0x20;
inline constexpr int adFldMayBeNull = 0x40;

// Find: direction and where the search starts.
inline constexpr int adSearchForward = 1;
inline constexpr int adSearchBackward = -1;
inline constexpr int adBookmarkCurrent = 0;
inline constexpr int adBookmarkFirst = 1;
inline constexpr int adBookmarkLast = 2;

// AbsolutePosition when there is no current row.
inline constexpr long adPosUnknown = -1;
inline constexpr long adPosBOF = -2;
inline constexpr long adPosEOF = -3;

// EditMode of a recordset.
inline constexpr int adEditNone = 0;
inline constexpr int adEditInProgress = 1;
inline constexpr int adEditAdd = 2;

}  // namespace platform::db

namespace platform::db {
// Raised when a value is written into a recordset that cannot take it: connected, read-only.
// (The system's own number for "the recordset does not support updating".)
inline constexpr int adErrFeatureNotAvailable = 3251;
}  // namespace platform::db
