#pragma once

#include <QString>

struct PluginCode;
class PluginContextLookup;

// Whether a command that names a placed action comes from the plug-in that declares that
// action or from the inspector page that shows it. Anonymous sockets and web pages may name
// no context.
class PluginSenderCheck
{
public:
    // ownIdAllowed: the command may also name the sender's own registration id.
    static bool mayNameContext(const PluginCode &sender, const QString &context, bool ownIdAllowed,
                               const PluginContextLookup *lookup);
};
