#include "Download/WebServiceComm/PageFullRead.h"

#include <system_error>
#include <utility>

namespace Inventory {
namespace details {

CPageFullRead::CPageFullRead(Step read, Step spent) : m_read(std::move(read)), m_spent(std::move(spent)) {}

CPageFullRead::~CPageFullRead() { Join(); }

void CPageFullRead::Start() {
    try {
        m_thread = std::thread([this] { Run(); });
    } catch (const std::system_error&) {
        // No thread to be had: the caller reads it when it needs it.
    }
}

void CPageFullRead::Wait() {
    Join();
    if (!m_done) {
        Run();
    }
}

void CPageFullRead::Finish() {
    Wait();
    m_lines.WriteAll();
    if (m_failure) {
        std::rethrow_exception(m_failure);
    }
}

void CPageFullRead::Run() {
    const Wren::Base::CLogLineHold hold(m_lines);
    m_done = true;
    try {
        m_read();
    } catch (...) {
        m_failure = std::current_exception();
    }
    m_spent();
}

void CPageFullRead::Join() {
    if (m_thread.joinable()) {
        m_thread.join();
    }
}

}  // namespace details
}  // namespace Inventory
