/*
 * Gives threads shared access to water mark records through handles that point at the same data.
 * Each accessor goes through Read or Write, which take one mutex for the whole process, reach the
 * field through a member pointer and work by value, so no reference into the record leaves the
 * lock. Snapshot copies the whole record under that same lock. The mutex guards the records'
 * contents, not the pointer inside a handle, so assigning to a handle that another thread is using
 * needs a lock of the caller's own.
 */
#include "Resource/PMXSystem/WaterMark.h"

#include <mutex>
#include <utility>

namespace Inventory {

namespace {

// Water marks are few and touched seldom: one mutex for all of them keeps a
// record and the handles that share it free of a lock object of their own.
std::mutex& WaterMarkMutex() {
    // Built on first use, and C++ makes that first use thread-safe.
    static std::mutex mutex;
    return mutex;
}

}  // namespace

CWaterMark::CWaterMark() : m_record(std::make_shared<WaterMark>()) {}

// The fallback keeps m_record non-null, which Read, Write and Snapshot rely on when they
// dereference it without a check.
CWaterMark::CWaterMark(std::shared_ptr<WaterMark> record)
    : m_record(record ? std::move(record) : std::make_shared<WaterMark>()) {}

CWaterMark::CWaterMark(const WaterMark& record) : m_record(std::make_shared<WaterMark>(record)) {}

CWaterMark::~CWaterMark() = default;

// Use this when several fields must agree: separate getter calls each take the lock anew, and
// another thread may write between them.
WaterMark CWaterMark::Snapshot() const {
    std::lock_guard<std::mutex> lock(WaterMarkMutex());
    return *m_record;
}

// Returns a copy made while the lock is held; a reference to custom_content could be read while
// another thread reassigns it.
template <typename T>
T CWaterMark::Read(T WaterMark::*field) const {
    std::lock_guard<std::mutex> lock(WaterMarkMutex());
    return (*m_record).*field;
}

// Each call is atomic for one field only. Reading a value and writing back a changed one takes two
// locks, so a write by another thread in between is lost.
template <typename T>
void CWaterMark::Write(T WaterMark::*field, const T& value) {
    std::lock_guard<std::mutex> lock(WaterMarkMutex());
    (*m_record).*field = value;
}

bool CWaterMark::GetVal_b_enable() const { return Read(&WaterMark::b_enable); }
void CWaterMark::SetVal_b_enable(bool value) { Write(&WaterMark::b_enable, value); }
bool CWaterMark::GetVal_b_enable_username() const { return Read(&WaterMark::b_enable_username); }
void CWaterMark::SetVal_b_enable_username(bool value) { Write(&WaterMark::b_enable_username, value); }
bool CWaterMark::GetVal_b_enable_datatime() const { return Read(&WaterMark::b_enable_datatime); }
void CWaterMark::SetVal_b_enable_datatime(bool value) { Write(&WaterMark::b_enable_datatime, value); }
bool CWaterMark::GetVal_b_enable_custom_content() const { return Read(&WaterMark::b_enable_custom_content); }
void CWaterMark::SetVal_b_enable_custom_content(bool value) { Write(&WaterMark::b_enable_custom_content, value); }
bool CWaterMark::GetVal_b_enable_autoadaptcolor() const { return Read(&WaterMark::b_enable_autoadaptcolor); }
void CWaterMark::SetVal_b_enable_autoadaptcolor(bool value) { Write(&WaterMark::b_enable_autoadaptcolor, value); }
std::string CWaterMark::GetVal_custom_content() const { return Read(&WaterMark::custom_content); }
void CWaterMark::SetVal_custom_content(const std::string& value) { Write(&WaterMark::custom_content, value); }

void CWaterMark::GetVal_color(int& red, int& green, int& blue) const {
    // The colour is read as one struct, so the three channels come from the same SetVal_color call
    // and are never a mix of two.
    const WaterMarkColor color = Read(&WaterMark::color);
    red = color.red;
    green = color.green;
    blue = color.blue;
}

void CWaterMark::SetVal_color(int red, int green, int blue) {
    Write(&WaterMark::color, WaterMarkColor{red, green, blue});
}

// The numeric setters store what they are given, with no range check.
int CWaterMark::GetVal_font_size() const { return Read(&WaterMark::font_size); }
void CWaterMark::SetVal_font_size(int value) { Write(&WaterMark::font_size, value); }
int CWaterMark::GetVal_transparency() const { return Read(&WaterMark::transparency); }
void CWaterMark::SetVal_transparency(int value) { Write(&WaterMark::transparency, value); }
int CWaterMark::GetVal_rotation_angle() const { return Read(&WaterMark::rotation_angle); }
void CWaterMark::SetVal_rotation_angle(int value) { Write(&WaterMark::rotation_angle, value); }
int CWaterMark::GetVal_space() const { return Read(&WaterMark::space); }
void CWaterMark::SetVal_space(int value) { Write(&WaterMark::space, value); }
int CWaterMark::GetVal_bench_height() const { return Read(&WaterMark::bench_height); }
void CWaterMark::SetVal_bench_height(int value) { Write(&WaterMark::bench_height, value); }
int CWaterMark::GetVal_bench_width() const { return Read(&WaterMark::bench_width); }
void CWaterMark::SetVal_bench_width(int value) { Write(&WaterMark::bench_width, value); }

}  // namespace Inventory
