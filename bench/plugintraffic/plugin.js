// A plug-in of the traffic benchmarks, as a clock or a counter is: once its key has appeared
// and the benchmark says go (a file "go" in the report folder), it sets the key's title hz
// times a second, a new title each time, until the file "stop" appears; then it writes how
// many titles it sent. Each keyDown's arrival (the monotonic clock, in nanoseconds) is noted
// at once, for the press-to-keyDown benchmark.
'use strict';

const fs = require('fs');
const path = require('path');

const args = {};
for (let i = 2; i + 1 < process.argv.length; i += 2)
    args[process.argv[i]] = process.argv[i + 1];
const bench = JSON.parse(fs.readFileSync(path.join(__dirname, 'bench.json'), 'utf8'));
const report = (name) => path.join(bench.report, name);

const WebSocketClass = require('ws');
const socket = new WebSocketClass('ws://127.0.0.1:' + args['-port']);
const send = (frame) => socket.send(JSON.stringify(frame));
let sent = 0;
let ticker = null;

function startTitles(context) {
    if (ticker || !(bench.hz > 0))
        return;
    fs.writeFileSync(report(bench.index + '.appeared'), '');
    ticker = setInterval(() => {
        if (fs.existsSync(report('stop'))) {
            clearInterval(ticker);
            fs.writeFileSync(report(bench.index + '.sent'), sent + '\n');
            return;
        }
        if (!fs.existsSync(report('go')))
            return;
        sent += 1;
        send({ event: 'setTitle', context, payload: { title: String(sent) } });
    }, 1000 / bench.hz);
}

socket.onopen = () => send({ event: args['-registerEvent'], uuid: args['-pluginUUID'] });
socket.onmessage = (message) => {
    const at = process.hrtime.bigint();
    const frame = JSON.parse(message.data);
    if (frame.event === 'keyDown') {
        fs.appendFileSync(report(bench.index + '.keydown'), at + '\n');
    } else if (frame.event === 'willAppear') {
        fs.writeFileSync(report(bench.index + '.appeared'), '');
        startTitles(frame.context);
    }
};
socket.onclose = () => process.exit(0);
socket.onerror = () => process.exit(1);
