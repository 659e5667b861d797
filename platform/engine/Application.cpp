#include "platform/engine/Application.h"

#include "platform/engine/Log.h"
#include "platform/engine/Quoted.h"
#include "platform/engine/UserFolders.h"

#include <cctype>
#include <cerrno>
#include <spawn.h>
#include <sys/wait.h>
#include <thread>

extern char** environ;

namespace engine
{

bool Application::IsWebAddress(std::string_view url)
{
    auto startsWithNoCase = [&](std::string_view prefix)
    {
        if (url.size() <= prefix.size())
            return false;
        for (std::size_t i = 0; i < prefix.size(); ++i)
            if (std::tolower(static_cast<unsigned char>(url[i])) != prefix[i])
                return false;
        return true;
    };
    if (!startsWithNoCase("http://") && !startsWithNoCase("https://"))
        return false;
    for (char c : url)
        if (std::iscntrl(static_cast<unsigned char>(c)) || c == ' ')
            return false;
    return true;
}

std::filesystem::path Application::DocumentsFolder() const
{
    return m_documentsFolder.empty() ? UserFolders::Documents() : m_documentsFolder;
}

bool Application::OpenUrl(std::string_view url)
{
    if (!IsWebAddress(url))
    {
        Log::Warning("Refused to open a link that is not an http or https address: " + Quoted(url));
        if (m_failedLink)
            m_failedLink(std::string(url));
        return false;
    }
    m_openedUrls.emplace_back(url);
    if (m_headless)
    {
        Log::Info("Open URL: " + std::string(url));
        return true;
    }
    // The address goes to the opener as one argument, so no shell ever parses it.
    std::string address(url);
    char opener[] = "xdg-open";
    char* argv[] = {opener, address.data(), nullptr};
    pid_t pid = 0;
    if (posix_spawnp(&pid, "xdg-open", nullptr, nullptr, argv, environ) != 0)
    {
        Log::Warning("Could not start the web browser for " + Quoted(url));
        if (m_failedLink)
            m_failedLink(std::string(url));
        return false;
    }
    // The launcher hands the address to the browser and exits; a watcher waits for exactly this
    // child so it never lingers as a zombie, without touching any other child of the process.
    std::thread(
        [pid]
        {
            int status = 0;
            while (::waitpid(pid, &status, 0) < 0 && errno == EINTR)
            {
            }
        })
        .detach();
    return true;
}

} // namespace engine
