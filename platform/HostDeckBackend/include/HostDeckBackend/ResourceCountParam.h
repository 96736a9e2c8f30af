#pragma once
// CResourceCountParam: how many resources of one type the client framework
// knows of.

namespace WrenHostDeck {

class CResourceCountParam {
public:
    CResourceCountParam() = default;
    explicit CResourceCountParam(int count) : m_curCount(count) {}
    virtual ~CResourceCountParam() = default;

    int GetVal_cur_count() const { return m_curCount; }
    void SetVal_cur_count(int count) { m_curCount = count; }

private:
    int m_curCount = 0;
};

}  // namespace WrenHostDeck
