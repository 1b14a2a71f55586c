#pragma once
// The PostgreSQL types whose values the data layer reads, by their fixed OIDs (the built-in
// types never change theirs), and what each becomes. Private to platform/db.
namespace platform::db::detail::pgoid {

constexpr unsigned Bool = 16;
constexpr unsigned Bytea = 17;
constexpr unsigned Int8 = 20;
constexpr unsigned Int2 = 21;
constexpr unsigned Int4 = 23;
constexpr unsigned Text = 25;
constexpr unsigned Oid = 26;
constexpr unsigned Float4 = 700;
constexpr unsigned Float8 = 701;
constexpr unsigned Bpchar = 1042;
constexpr unsigned Varchar = 1043;
constexpr unsigned Date = 1082;
constexpr unsigned Time = 1083;
constexpr unsigned Timestamp = 1114;
constexpr unsigned Timestamptz = 1184;
constexpr unsigned Numeric = 1700;

}  // namespace platform::db::detail::pgoid
