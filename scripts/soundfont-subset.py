#!/usr/bin/env python3
# soundfont-subset.py - a SoundFont cut down to the presets the game's songs play, for the browser.
#
# Usage: scripts/soundfont-subset.py IN.sf2 OUT.sf2 SONG.mid...
# Keeps every preset a song selects (bank and program on each channel that sounds a note; the
# drum channel in bank 128) with those of its zones and its instruments' zones that a note the
# songs play falls in (by key and velocity, as the synthesizer picks zones), the samples those use,
# and nothing else. Samples keep their bytes, rates, loops and tuning, so every note sounds as
# before: a song rendered with the cut font is the same, sample for sample, as with the whole font.
import struct
import sys

kDrumChannel = 9
kDrumBank = 128
kGenInstrument = 41
kGenKeyRange = 43
kGenVelRange = 44
kGenSampleId = 53
kSampleGap = 46  # zero samples after each sample, as the format asks


def read_varlen(data, pos):
    value = 0
    while True:
        byte = data[pos]
        pos += 1
        value = (value << 7) | (byte & 0x7F)
        if byte < 0x80:
            return value, pos


def song_presets(path, used):
    """Adds to used the notes (key, velocity) a standard MIDI file plays, by (bank, program)."""
    data = open(path, "rb").read()
    if data[:4] != b"MThd":
        sys.exit(f"{path}: not a MIDI file")
    pos = 8 + struct.unpack(">I", data[4:8])[0]
    bank = [0] * 16
    program = [0] * 16
    while pos + 8 <= len(data):
        kind, size = data[pos : pos + 4], struct.unpack(">I", data[pos + 4 : pos + 8])[0]
        pos += 8
        end = pos + size
        if kind != b"MTrk":
            pos = end
            continue
        running = 0
        while pos < end:
            _, pos = read_varlen(data, pos)
            status = data[pos]
            if status >= 0x80:
                pos += 1
            else:
                status = running
            if status == 0xFF:
                pos += 1
                length, pos = read_varlen(data, pos)
                pos += length
                continue
            if status in (0xF0, 0xF7):
                length, pos = read_varlen(data, pos)
                pos += length
                continue
            running = status
            kind, channel = status & 0xF0, status & 0x0F
            if kind in (0xC0, 0xD0):
                args = data[pos : pos + 1]
                pos += 1
            else:
                args = data[pos : pos + 2]
                pos += 2
            if kind == 0xB0 and args[0] == 0:
                bank[channel] = args[1]
            elif kind == 0xC0:
                program[channel] = args[0]
            elif kind == 0x90 and args[1] > 0:
                drums = channel == kDrumChannel
                preset = (kDrumBank if drums else bank[channel], program[channel])
                used.setdefault(preset, set()).add((args[0], args[1]))
        pos = end


def chunks(data, pos, end):
    while pos < end:
        kind, size = data[pos : pos + 4], struct.unpack("<I", data[pos + 4 : pos + 8])[0]
        yield kind, pos + 8, size
        pos += 8 + size + (size & 1)


def records(body, size):
    return [body[i : i + size] for i in range(0, len(body), size)]


def riff_chunk(kind, body):
    return kind + struct.pack("<I", len(body)) + body + (b"\0" if len(body) & 1 else b"")


def subset(font, wanted):
    if font[:4] != b"RIFF" or font[8:12] != b"sfbk":
        sys.exit("not a SoundFont 2 file")
    lists = {}
    for kind, start, size in chunks(font, 12, len(font)):
        if kind == b"LIST":
            lists[font[start : start + 4]] = (start + 4, start + size)
    info = font[lists[b"INFO"][0] : lists[b"INFO"][1]]
    sdta = {k: font[s : s + n] for k, s, n in chunks(font, *lists[b"sdta"])}
    pdta = {k: font[s : s + n] for k, s, n in chunks(font, *lists[b"pdta"])}
    if b"sm24" in sdta:
        sys.exit("24-bit samples are not handled")
    smpl = sdta[b"smpl"]

    phdr = records(pdta[b"phdr"], 38)
    pbag, pgen, pmod = records(pdta[b"pbag"], 4), records(pdta[b"pgen"], 4), records(pdta[b"pmod"], 10)
    inst = records(pdta[b"inst"], 22)
    ibag, igen, imod = records(pdta[b"ibag"], 4), records(pdta[b"igen"], 4), records(pdta[b"imod"], 10)
    shdr = records(pdta[b"shdr"], 46)

    def bags(headers, index, offset):
        """Each header's bag range: from its bag index to the next header's."""
        first = struct.unpack_from("<H", headers[index], offset)[0]
        last = struct.unpack_from("<H", headers[index + 1], offset)[0]
        return range(first, last)

    def zone(bag_list, gens, mods, bag):
        g0, m0 = struct.unpack("<HH", bag_list[bag])
        g1, m1 = struct.unpack("<HH", bag_list[bag + 1])
        return gens[g0:g1], mods[m0:m1]

    def bank_program(header):
        program, bank = struct.unpack_from("<HH", header, 20)
        return bank, program

    kept_presets = [i for i in range(len(phdr) - 1) if bank_program(phdr[i]) in wanted]
    found = {bank_program(phdr[i]) for i in kept_presets}
    missing = sorted(set(wanted) - found)
    if missing:
        print(f"soundfont-subset: not in the font (the synthesizer falls back): {missing}")

    def zone_parts(bag_list, gens, mods, bag, oper):
        """A zone's key and velocity ranges and what it plays (None: the global zone)."""
        keys, vels, target = (0, 127), (0, 127), None
        for gen in zone(bag_list, gens, mods, bag)[0]:
            op, amount = struct.unpack("<HH", gen)
            if op == kGenKeyRange:
                keys = (amount & 0xFF, amount >> 8)
            elif op == kGenVelRange:
                vels = (amount & 0xFF, amount >> 8)
            elif op == oper:
                target = amount
        return keys, vels, target

    def falls_in(notes, keys, vels):
        return {n for n in notes if keys[0] <= n[0] <= keys[1] and vels[0] <= n[1] <= vels[1]}

    def choose(headers, offset, bag_list, gens, mods, notes_of, oper):
        """The zones the notes reach, and the notes that reach each thing the zones play."""
        kept_bags, reached = set(), {}
        for i, notes in notes_of.items():
            for bag in bags(headers, i, offset):
                keys, vels, target = zone_parts(bag_list, gens, mods, bag, oper)
                hit = falls_in(notes, keys, vels)
                if target is None:
                    kept_bags.add(bag)
                elif hit:
                    kept_bags.add(bag)
                    reached.setdefault(target, set()).update(hit)
        return kept_bags, reached

    preset_bags, inst_notes = choose(
        phdr, 24, pbag, pgen, pmod, {i: wanted[bank_program(phdr[i])] for i in kept_presets}, kGenInstrument
    )
    kept_insts = sorted(inst_notes)
    inst_bags, sample_notes = choose(inst, 20, ibag, igen, imod, inst_notes, kGenSampleId)
    kept_samples = set(sample_notes)
    for s in list(kept_samples):  # the other half of a stereo pair plays too
        link, kind = struct.unpack_from("<HH", shdr[s], 42)
        if kind & 0x0E and not kind & 0x8000:
            kept_samples.add(link)
    kept_samples = sorted(kept_samples)
    inst_map = {old: new for new, old in enumerate(kept_insts)}
    sample_map = {old: new for new, old in enumerate(kept_samples)}

    def rebuild(headers, offset, bag_list, gens, mods, indices, oper, remap, kept_bags):
        out_heads, out_bags, out_gens, out_mods = [], [], [], []
        for i in indices:
            head = bytearray(headers[i])
            struct.pack_into("<H", head, offset, len(out_bags))
            out_heads.append(bytes(head))
            for bag in bags(headers, i, offset):
                if bag not in kept_bags:
                    continue
                out_bags.append(struct.pack("<HH", len(out_gens), len(out_mods)))
                g, m = zone(bag_list, gens, mods, bag)
                for gen in g:
                    op, amount = struct.unpack("<HH", gen)
                    out_gens.append(struct.pack("<HH", op, remap[amount]) if op == oper else gen)
                out_mods.extend(m)
        # The closing records the format ends each list with.
        last = bytearray(headers[-1])
        struct.pack_into("<H", last, offset, len(out_bags))
        out_heads.append(bytes(last))
        out_bags.append(struct.pack("<HH", len(out_gens), len(out_mods)))
        out_gens.append(b"\0" * 4)
        out_mods.append(b"\0" * 10)
        return [b"".join(x) for x in (out_heads, out_bags, out_mods, out_gens)]

    new_phdr, new_pbag, new_pmod, new_pgen = rebuild(
        phdr, 24, pbag, pgen, pmod, kept_presets, kGenInstrument, inst_map, preset_bags
    )
    new_inst, new_ibag, new_imod, new_igen = rebuild(
        inst, 20, ibag, igen, imod, kept_insts, kGenSampleId, sample_map, inst_bags
    )

    new_smpl = bytearray()
    new_shdr = []
    for s in kept_samples:
        head = bytearray(shdr[s])
        start, end, loop_start, loop_end = struct.unpack_from("<IIII", head, 20)
        link, kind = struct.unpack_from("<HH", head, 42)
        base = len(new_smpl) // 2
        new_smpl += smpl[start * 2 : end * 2] + b"\0" * (kSampleGap * 2)
        struct.pack_into(
            "<IIII", head, 20, base, base + end - start, base + loop_start - start, base + loop_end - start
        )
        if kind & 0x0E and not kind & 0x8000:
            struct.pack_into("<H", head, 42, sample_map[link])
        new_shdr.append(bytes(head))
    new_shdr.append(shdr[-1])

    pdta_body = b"pdta" + b"".join(
        riff_chunk(k, v)
        for k, v in [
            (b"phdr", new_phdr),
            (b"pbag", new_pbag),
            (b"pmod", new_pmod),
            (b"pgen", new_pgen),
            (b"inst", new_inst),
            (b"ibag", new_ibag),
            (b"imod", new_imod),
            (b"igen", new_igen),
            (b"shdr", b"".join(new_shdr)),
        ]
    )
    body = (
        b"sfbk"
        + riff_chunk(b"LIST", b"INFO" + info)
        + riff_chunk(b"LIST", b"sdta" + riff_chunk(b"smpl", bytes(new_smpl)))
        + riff_chunk(b"LIST", pdta_body)
    )
    summary = f"{len(kept_presets)} presets, {len(kept_insts)} instruments, {len(kept_samples)} samples"
    return riff_chunk(b"RIFF", body), summary


def main():
    if len(sys.argv) < 4:
        sys.exit("usage: soundfont-subset.py IN.sf2 OUT.sf2 SONG.mid...")
    wanted = {}
    for song in sys.argv[3:]:
        song_presets(song, wanted)
    font, summary = subset(open(sys.argv[1], "rb").read(), wanted)
    with open(sys.argv[2], "wb") as out:
        out.write(font)
    print(f"soundfont-subset: {sys.argv[2]}: {summary}, {len(font)} bytes")


if __name__ == "__main__":
    main()
