/*
 * Asks CUPS through libcups about one print queue. cupsQueueState reads the destination's options
 * into a PrintQueueState. For a queue that refuses jobs or is paused, it also fetches the state
 * message with a separate IPP request. queueRefusal turns the state into the text shown to the
 * user, or returns empty when the queue takes jobs.
 */
#include "printqueue.h"

#include <QStringList>
#include <cups/cups.h>

using namespace Qt::StringLiterals;

namespace platform {

namespace {

// The reason the queue's keeper gave (cupsreject -r, cupsdisable -r): the list of queues leaves it out.
QString stateMessage(const char *printerUri)
{
    // Sends one IPP request for a single attribute. If the attribute is missing, the message stays
    // empty.
    ipp_t *request = ippNewRequest(IPP_OP_GET_PRINTER_ATTRIBUTES);
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_URI, "printer-uri", nullptr, printerUri);
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "requested-attributes", nullptr, "printer-state-message");
    ipp_t *response = cupsDoRequest(CUPS_HTTP_DEFAULT, request, "/"); // frees the request
    QString message;
    if (ipp_attribute_t *attr = ippFindAttribute(response, "printer-state-message", IPP_TAG_TEXT))
        message = QString::fromUtf8(ippGetString(attr, 0, nullptr));
    ippDelete(response);
    return message;
}

} // namespace

PrintQueueState cupsQueueState(const QString &name)
{
    PrintQueueState state;
    state.name = name;
    // The name is split at the first slash: "office/duplex" asks for queue "office", instance
    // "duplex". A name with no slash passes nullptr, which asks for the default instance.
    const qsizetype slash = name.indexOf(u'/');
    const QByteArray queue = (slash < 0 ? name : name.left(slash)).toUtf8();
    const QByteArray instance = slash < 0 ? QByteArray() : name.mid(slash + 1).toUtf8();
    cups_dest_t *dest = cupsGetNamedDest(CUPS_HTTP_DEFAULT, queue.constData(),
                                         instance.isEmpty() ? nullptr : instance.constData());
    if (!dest) {
        // libcups says "not found" also when the scheduler is not running: ask the scheduler itself.
        ippDelete(cupsDoRequest(CUPS_HTTP_DEFAULT, ippNewRequest(IPP_OP_CUPS_GET_DEFAULT), "/"));
        if (cupsLastError() >= IPP_STATUS_ERROR_INTERNAL) {
            state.answered = false;
            state.error = QString::fromUtf8(cupsLastErrorString());
        } else {
            state.exists = false;
        }
        return state;
    }
    const auto option = [dest](const char *key) {
        return QString::fromUtf8(cupsGetOption(key, dest->num_options, dest->options));
    };
    // Any value other than "false" (case ignored) counts as accepting, and so does a missing
    // option, which reads as empty.
    state.accepting = option("printer-is-accepting-jobs").compare(u"false"_s, Qt::CaseInsensitive) != 0;
    // In IPP, printer-state 5 means stopped.
    state.stopped = option("printer-state") == u"5"_s;
    state.reasons = option("printer-state-reasons");
    if (state.reasons == u"none"_s)
        state.reasons.clear();
    // The extra request is made only for queues that will be reported as refusing, since only
    // those show a message.
    if (!state.accepting || state.stopped) {
        if (const char *uri = cupsGetOption("printer-uri-supported", dest->num_options, dest->options))
            state.message = stateMessage(uri);
    }
    // The option values were already copied into QStrings, so the destination can be freed here.
    cupsFreeDests(1, dest);
    return state;
}

QString queueRefusal(const PrintQueueState &state)
{
    QString text;
    // The checks run in this order and only the first cause is named. A queue that is both not
    // accepting and paused is reported as not accepting.
    if (!state.answered)
        text = u"打印系统没有回答，打印机“%1”没有打印。"_s;
    else if (!state.exists)
        text = u"打印机“%1”已不存在（可能已被删除），没有打印。"_s;
    else if (!state.accepting)
        text = u"打印机“%1”不接受打印任务，没有打印。"_s;
    else if (state.stopped)
        text = u"打印机“%1”已暂停，没有打印。"_s;
    else
        return {};
    text = text.arg(state.name);
    // What the print system itself says, where it says anything.
    QStringList said;
    // Each part is trimmed, and empty parts and repeats are dropped. For example, error "",
    // message "Out of paper" and reasons "media-empty-error" give two parts joined by the
    // separator.
    for (const QString &part : {state.error, state.message, state.reasons})
        if (!part.trimmed().isEmpty() && !said.contains(part.trimmed()))
            said << part.trimmed();
    if (!said.isEmpty())
        text += u"\n打印系统：%1"_s.arg(said.join(u"；"_s));
    return text;
}

} // namespace platform
