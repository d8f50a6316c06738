/*
 * Passes on leading bytes; at(0) needs a non-empty reply.
 */
#pragma once

class Panel
{
    void onData(const QByteArray &deviceReport) { use(deviceReport.left(3)); }
    void onOther(const QByteArray &reply) { use(reply.at(0)); }
};
