// Presses the simulated device's first key through Trevix's key-press socket, count times,
// one press every gapMs, and notes the monotonic clock (nanoseconds) the moment each request
// is written; then reads the plug-in's keyDown arrivals and prints the latencies' median and
// 99th percentile.
//   node presser.js SOCKET COUNT GAP_MS KEYDOWN_FILE
'use strict';

const fs = require('fs');
const net = require('net');

const [socketPath, countText, gapText, keyDownFile] = process.argv.slice(2);
const count = Number(countText);
const gapMs = Number(gapText);

function press() {
    return new Promise((resolve, reject) => {
        const connection = net.connect(socketPath);
        let sentAt = 0n;
        let answer = '';
        connection.on('connect', () => {
            sentAt = process.hrtime.bigint();
            connection.write('0\n');
        });
        connection.on('data', (data) => { answer += data; });
        connection.on('end', () => resolve({ sentAt, answer: answer.trim() }));
        connection.on('error', reject);
    });
}

const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

(async () => {
    const sent = [];
    for (let i = 0; i < count; ++i) {
        const { sentAt, answer } = await press();
        if (answer !== 'ok') {
            console.error('press ' + i + ': ' + answer);
            process.exit(1);
        }
        sent.push(sentAt);
        await sleep(gapMs);
    }
    await sleep(1000);
    const arrived = fs.existsSync(keyDownFile)
        ? fs.readFileSync(keyDownFile, 'utf8').split('\n').filter(Boolean).map(BigInt) : [];
    if (arrived.length !== sent.length) {
        console.error(`${sent.length} presses, ${arrived.length} keyDown frames`);
        process.exit(1);
    }
    const micro = sent.map((at, i) => Number(arrived[i] - at) / 1000).sort((a, b) => a - b);
    const pick = (share) => micro[Math.min(micro.length - 1, Math.floor(share * micro.length))];
    console.log(`press to keyDown over ${count} presses: median ${(pick(0.5) / 1000).toFixed(2)} ms, `
        + `p99 ${(pick(0.99) / 1000).toFixed(2)} ms, max ${(micro[micro.length - 1] / 1000).toFixed(2)} ms`);
})();
