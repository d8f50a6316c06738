// System monitor: shows Linux readings from /proc and /sys as the titles of its keys, every
// two seconds while a key shows one; "n/a" where this computer offers no reading.
'use strict';
const fs = require('fs');

const args = {};
for (let i = 0; i < process.argv.length; ++i) {
    if (process.argv[i].startsWith('-') && i + 1 < process.argv.length)
        args[process.argv[i]] = process.argv[i + 1];
}
const read = (path) => { try { return fs.readFileSync(path, 'utf8'); } catch (e) { return null; } };
const firstExisting = (paths) => { for (const p of paths) { const t = read(p); if (t !== null) return t; } return null; };

let lastCpu = null, lastNet = null, lastDisk = null, lastEnergy = null;
const now = () => Date.now() / 1000;
function cpuUsage() {
    const line = (read('/proc/stat') || '').split('\n')[0].trim().split(/\s+/).slice(1).map(Number);
    if (line.length < 4) return 'n/a';
    const idle = line[3] + (line[4] || 0), total = line.reduce((a, b) => a + b, 0);
    const prev = lastCpu; lastCpu = { idle, total };
    if (!prev || total === prev.total) return '…';
    return Math.round(100 * (1 - (idle - prev.idle) / (total - prev.total))) + '%';
}
function memory() {
    const info = read('/proc/meminfo') || '';
    const value = (k) => Number((info.match(new RegExp('^' + k + ':\\s+(\\d+)', 'm')) || [])[1]);
    const total = value('MemTotal'), available = value('MemAvailable');
    return total ? Math.round(100 * (1 - available / total)) + '%' : 'n/a';
}
function cpuTemperature() {
    for (let i = 0; i < 16; ++i) {
        const type = read('/sys/class/thermal/thermal_zone' + i + '/type');
        if (type === null) break;
        if (/x86_pkg_temp|cpu|k10temp|soc/i.test(type)) {
            const t = read('/sys/class/thermal/thermal_zone' + i + '/temp');
            if (t) return Math.round(Number(t) / 1000) + '°C';
        }
    }
    return 'n/a';
}
function cpuClock() {
    const f = read('/sys/devices/system/cpu/cpu0/cpufreq/scaling_cur_freq');
    if (f) return (Number(f) / 1e6).toFixed(2) + ' GHz';
    const m = (read('/proc/cpuinfo') || '').match(/^cpu MHz\s*:\s*([\d.]+)/m);
    return m ? (Number(m[1]) / 1000).toFixed(2) + ' GHz' : 'n/a';
}
function packagePower() {
    const e = read('/sys/class/powercap/intel-rapl:0/energy_uj');
    if (!e) return 'n/a';
    const prev = lastEnergy; lastEnergy = { e: Number(e), t: now() };
    if (!prev || lastEnergy.t === prev.t) return '…';
    return ((lastEnergy.e - prev.e) / 1e6 / (lastEnergy.t - prev.t)).toFixed(1) + ' W';
}
function network() {
    let rx = 0, tx = 0;
    for (const l of (read('/proc/net/dev') || '').split('\n').slice(2)) {
        const [name, rest] = l.split(':');
        if (!rest || name.trim() === 'lo') continue;
        const f = rest.trim().split(/\s+/).map(Number); rx += f[0]; tx += f[8];
    }
    const prev = lastNet; lastNet = { rx, tx, t: now() };
    if (!prev || lastNet.t === prev.t) return '…';
    const kb = (v) => Math.round(v / 1024 / (lastNet.t - prev.t));
    return '↓' + kb(rx - prev.rx) + ' ↑' + kb(tx - prev.tx) + ' KB/s';
}
function disk() {
    let sectors = 0;
    for (const l of (read('/proc/diskstats') || '').split('\n')) {
        const f = l.trim().split(/\s+/);
        if (f.length > 9 && /^(sd[a-z]+|nvme\d+n\d+|vd[a-z]+)$/.test(f[2])) sectors += Number(f[5]) + Number(f[9]);
    }
    const prev = lastDisk; lastDisk = { sectors, t: now() };
    if (!prev || lastDisk.t === prev.t) return '…';
    return Math.round((sectors - prev.sectors) * 512 / 1024 / (lastDisk.t - prev.t)) + ' KB/s';
}
const gpuFile = (name) => firstExisting(['/sys/class/drm/card0/device/' + name, '/sys/class/drm/card1/device/' + name]);
function gpuTemperature() {
    for (let i = 0; i < 8; ++i) {
        const t = read('/sys/class/drm/card0/device/hwmon/hwmon' + i + '/temp1_input');
        if (t) return Math.round(Number(t) / 1000) + '°C';
    }
    return 'n/a';
}
const gpuClock = (file) => { const t = gpuFile(file); const m = t && t.match(/(\d+)Mhz \*/); return m ? m[1] + ' MHz' : 'n/a'; };
const gpuPercent = (file) => { const t = gpuFile(file); return t ? t.trim() + '%' : 'n/a'; };

const readings = {
    'com.quenby.stream.memory': memory,
    'com.quenby.stream.cpu': cpuUsage,
    'com.quenby.stream.cpu.temperature': cpuTemperature,
    'com.quenby.stream.Cpu_Clock': cpuClock,
    'com.quenby.stream.Cpu_Package_Power': packagePower,
    'com.quenby.stream.NetWork': network,
    'com.quenby.stream.PhysicalDisk': disk,
    'com.quenby.stream.Gpu_Temperature': gpuTemperature,
    'com.quenby.stream.Gpu_Core_Clock': () => gpuClock('pp_dpm_sclk'),
    'com.quenby.stream.Gpu_Core_Usage': () => gpuPercent('gpu_busy_percent'),
    'com.quenby.stream.Gpu_Memory_Clock': () => gpuClock('pp_dpm_mclk'),
    'com.quenby.stream.Gpu_Memory_Usage': () => gpuPercent('mem_busy_percent'),
};
module.exports = { readings };
if (require.main !== module) return;

// Node.js 22 has WebSocket built in; before it, the "ws" module (Debian keeps it in
// /usr/share/nodejs, which Node.js builds of other origins do not search).
function webSocketClass() {
    if (typeof WebSocket === 'function') return WebSocket;
    for (const name of ['ws', '/usr/share/nodejs/ws', '/usr/lib/nodejs/ws']) {
        try { return require(name); } catch (e) { /* next */ }
    }
    throw new Error('no WebSocket implementation found');
}
const shown = new Map(); // context -> action
const socket = new (webSocketClass())('ws://127.0.0.1:' + args['-port']);
const send = (frame) => socket.send(JSON.stringify(frame));
const showReading = (context, action) =>
    send({ event: 'setTitle', context, payload: { title: readings[action](), target: 0 } });
socket.onopen = () => send({ event: args['-registerEvent'], uuid: args['-pluginUUID'] });
socket.onmessage = (message) => {
    const frame = JSON.parse(message.data);
    if (frame.event === 'willAppear' && readings[frame.action]) {
        shown.set(frame.context, frame.action);
        showReading(frame.context, frame.action);
    } else if (frame.event === 'willDisappear') shown.delete(frame.context);
};
socket.onclose = () => process.exit(0);
socket.onerror = () => process.exit(1);
setInterval(() => {
    for (const [context, action] of shown)
        showReading(context, action);
}, 2000);
