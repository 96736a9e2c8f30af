/*
 * Sets up the library's logging for one run. The properties text is built in memory, written to a
 * file in a temporary private folder, and passed by path to the logger singleton. The folder
 * object is local to the set-up call, so the properties file is deleted on return, while the log
 * itself stays in the data folder. The log's path is stored only after every step has succeeded.
 */
#include "InventoryHost/HostLog.h"

#include <filesystem>

#include "InventoryHost/PrivateFolder.h"
#include "WrenBase/Log.h"

namespace InventoryHost {
namespace {

constexpr const char* kLayout = "%d{yyyy-MM-dd HH:mm:ss.SSS} %-5p [%t] %c - %m%n";

// A properties value: a backslash starts an escape there.
std::string PropertyValue(const std::string& text) {
    // Doubling each backslash makes the properties reader give back the original text: C:\logs is
    // written as C:\\logs.
    std::string value;
    for (char c : text) {
        value += c == '\\' ? std::string("\\\\") : std::string(1, c);
    }
    return value;
}

}  // namespace

std::string HostLogProperties(const std::string& logFile, bool verbose) {
    std::string text = std::string("log4j.rootLogger=INFO, file") + (verbose ? ", console" : "") + "\n";
    text += "log4j.appender.file=org.apache.log4j.FileAppender\n";
    text += "log4j.appender.file.File=" + PropertyValue(logFile) + "\n";
    // Each configuration starts the log file afresh, so it holds the lines of one run.
    text += "log4j.appender.file.Append=false\n";
    text += "log4j.appender.file.layout=org.apache.log4j.PatternLayout\n";
    text += std::string("log4j.appender.file.layout.ConversionPattern=") + kLayout + "\n";
    if (verbose) {
        text += "log4j.appender.console=org.apache.log4j.ConsoleAppender\n";
        text += "log4j.appender.console.Target=System.err\n";
        // The root logger passes INFO and up to both appenders; this threshold holds the console
        // to WARN and up, while the file still gets the rest.
        text += "log4j.appender.console.Threshold=WARN\n";
        text += "log4j.appender.console.layout=org.apache.log4j.PatternLayout\n";
        text += std::string("log4j.appender.console.layout.ConversionPattern=") + kLayout + "\n";
    }
    return text;
}

bool CHostLog::Open(const std::string& dataFolder, bool verbose, std::string& error) {
    // The folder ends up on one line of the properties text, where a line break would end the
    // value and begin another property.
    if (dataFolder.empty() || dataFolder.find_first_of("\r\n") != std::string::npos) {
        error = "no usable data folder for the log";
        return false;
    }
    std::error_code made;
    std::filesystem::create_directories(dataFolder, made);
    // The error code is tested rather than the return value, because create_directories also
    // returns false when the folder already exists.
    if (made) {
        error = "cannot make the data folder " + dataFolder + ": " + made.message();
        return false;
    }
    const std::string logFile = (std::filesystem::path(dataFolder) / kFileName).string();
    // log4cxx reads its properties from a file, once: a private one for this
    // moment is enough.
    CPrivateFolder folder;
    std::string properties;
    if (!folder.Create(error) ||
        !folder.Write("log4cxx.properties", HostLogProperties(logFile, verbose), 0600, properties, error)) {
        return false;
    }
    if (!Wren::Base::details::CLog::Instance().Configure(properties)) {
        error = "cannot write the log " + logFile;
        return false;
    }
    m_path = logFile;
    return true;
}

}  // namespace InventoryHost
