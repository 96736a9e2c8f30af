#pragma once
// The water mark the client lays over its video: a text made of the user
// name, the date and time or a custom text, with its colour, size,
// transparency and angle.
//
// CWaterMark is a handle to one shared WaterMark record: copies of a handle,
// and handles made from the same shared pointer, see each other's changes.
// The handle's accessors lock a mutex common to all water marks, so holders
// on different threads may read and write one record at once; a reader who
// goes through GetDataPtr() instead takes no lock and should copy the record
// with Snapshot() if another thread may write it.

#include <memory>
#include <string>

namespace Inventory {

struct WaterMarkColor {
    int red = 0;
    int green = 0;
    int blue = 0;
};

struct WaterMark {
    bool b_enable = false;                 // the water mark is shown
    bool b_enable_username = false;        // the user name is part of it
    bool b_enable_datatime = false;        // the date and time are part of it
    bool b_enable_custom_content = false;  // the custom text is part of it
    bool b_enable_autoadaptcolor = false;  // adapts itself to a black-and-white display
    std::string custom_content;
    WaterMarkColor color;
    int font_size = 0;
    int transparency = 0;
    int rotation_angle = 0;
    int space = 0;         // the server's "Spacing"
    int bench_height = 0;  // the server's "Benchmark/Height"
    int bench_width = 0;   // the server's "Benchmark/Width"
};

class CWaterMark {
public:
    using RecordType = WaterMark;

    // A new record with every field at its default.
    CWaterMark();
    // Shares `record`; an empty pointer gets a new default record.
    explicit CWaterMark(std::shared_ptr<WaterMark> record);
    // A new record holding a copy of `record`.
    explicit CWaterMark(const WaterMark& record);
    CWaterMark(const CWaterMark&) = default;
    CWaterMark& operator=(const CWaterMark&) = default;
    virtual ~CWaterMark();

    std::shared_ptr<WaterMark> GetDataPtr() const { return m_record; }
    // A consistent copy of the shared record.
    WaterMark Snapshot() const;

    bool GetVal_b_enable() const;
    void SetVal_b_enable(bool value);
    bool GetVal_b_enable_username() const;
    void SetVal_b_enable_username(bool value);
    bool GetVal_b_enable_datatime() const;
    void SetVal_b_enable_datatime(bool value);
    bool GetVal_b_enable_custom_content() const;
    void SetVal_b_enable_custom_content(bool value);
    bool GetVal_b_enable_autoadaptcolor() const;
    void SetVal_b_enable_autoadaptcolor(bool value);
    std::string GetVal_custom_content() const;
    void SetVal_custom_content(const std::string& value);
    void GetVal_color(int& red, int& green, int& blue) const;
    void SetVal_color(int red, int green, int blue);
    int GetVal_font_size() const;
    void SetVal_font_size(int value);
    int GetVal_transparency() const;
    void SetVal_transparency(int value);
    int GetVal_rotation_angle() const;
    void SetVal_rotation_angle(int value);
    int GetVal_space() const;
    void SetVal_space(int value);
    int GetVal_bench_height() const;
    void SetVal_bench_height(int value);
    int GetVal_bench_width() const;
    void SetVal_bench_width(int value);

private:
    template <typename T>
    T Read(T WaterMark::*field) const;
    template <typename T>
    void Write(T WaterMark::*field, const T& value);

    std::shared_ptr<WaterMark> m_record;
};

}  // namespace Inventory
