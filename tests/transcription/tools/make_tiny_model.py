#!/usr/bin/env python3
"""Writes a tiny ggml speech model with zero weights for the recognizer tests.

usage: make_tiny_model.py OUTPUT N_VOCAB [--cut]

N_VOCAB 51864 makes an English-only model, 51865 a multilingual one. The layout is the one the
whisper.cpp loader reads: magic, eleven header integers, mel filters, 50,257 tokens, then every
tensor the loader creates (one layer, one head, 64 states), each as a record of its dimensions,
name, type and data. --cut stops the file inside its vocabulary.
"""
import struct
import sys

MAGIC = 0x67676D6C
F32, F16 = 0, 1
N_STATE, N_HEAD, N_LAYER = 64, 1, 1
N_AUDIO_CTX, N_TEXT_CTX, N_MELS, N_FFT = 1500, 448, 80, 201
N_TOKENS = 50257


def token(i):
    # Printable ASCII, then lone UTF-8 continuation bytes (invalid on their own), then words;
    # the decoder looks up the blank by text, at its place in the real vocabulary.
    if i == 220:
        return b" "
    if i < 94:
        return bytes([33 + i])
    if i < 94 + 64:
        return bytes([0x80 + i - 94])
    return b" w%d" % i


def tensors(n_vocab):
    s = N_STATE

    def block(prefix, cross):
        parts = [
            ("mlp_ln.weight", F32, [s]), ("mlp_ln.bias", F32, [s]),
            ("mlp.0.weight", F16, [s, 4 * s]), ("mlp.0.bias", F32, [4 * s]),
            ("mlp.2.weight", F16, [4 * s, s]), ("mlp.2.bias", F32, [s]),
        ]
        for attn in ["attn"] + (["cross_attn"] if cross else []):
            parts += [
                (attn + "_ln.weight", F32, [s]), (attn + "_ln.bias", F32, [s]),
                (attn + ".query.weight", F16, [s, s]), (attn + ".query.bias", F32, [s]),
                (attn + ".key.weight", F16, [s, s]),
                (attn + ".value.weight", F16, [s, s]), (attn + ".value.bias", F32, [s]),
                (attn + ".out.weight", F16, [s, s]), (attn + ".out.bias", F32, [s]),
            ]
        return [(prefix + name, kind, dims) for name, kind, dims in parts]

    out = [
        ("encoder.positional_embedding", F32, [s, N_AUDIO_CTX]),
        ("encoder.conv1.weight", F16, [3, N_MELS, s]), ("encoder.conv1.bias", F32, [1, s]),
        ("encoder.conv2.weight", F16, [3, s, s]), ("encoder.conv2.bias", F32, [1, s]),
        ("encoder.ln_post.weight", F32, [s]), ("encoder.ln_post.bias", F32, [s]),
    ]
    for i in range(N_LAYER):
        out += block("encoder.blocks.%d." % i, cross=False)
    out += [
        ("decoder.positional_embedding", F32, [s, N_TEXT_CTX]),
        ("decoder.token_embedding.weight", F16, [s, n_vocab]),
        ("decoder.ln.weight", F32, [s]), ("decoder.ln.bias", F32, [s]),
    ]
    for i in range(N_LAYER):
        out += block("decoder.blocks.%d." % i, cross=True)
    return out


def write(path, n_vocab, cut):
    with open(path, "wb") as f:
        f.write(struct.pack("<I", MAGIC))
        f.write(struct.pack("<11i", n_vocab, N_AUDIO_CTX, N_STATE, N_HEAD, N_LAYER,
                            N_TEXT_CTX, N_STATE, N_HEAD, N_LAYER, N_MELS, 1))
        f.write(struct.pack("<2i", N_MELS, N_FFT))
        f.write(bytes(4 * N_MELS * N_FFT))
        f.write(struct.pack("<i", N_TOKENS))
        for i in range(N_TOKENS // 2 if cut else N_TOKENS):
            text = token(i)
            f.write(struct.pack("<I", len(text)) + text)
        if cut:
            return
        for name, kind, dims in tensors(n_vocab):
            raw = name.encode()
            f.write(struct.pack("<3i", len(dims), len(raw), kind))
            f.write(struct.pack("<%di" % len(dims), *dims))
            f.write(raw)
            count = 1
            for d in dims:
                count *= d
            f.write(bytes(count * (4 if kind == F32 else 2)))


def main(argv):
    if len(argv) not in (3, 4) or (len(argv) == 4 and argv[3] != "--cut"):
        sys.stderr.write(__doc__)
        return 2
    write(argv[1], int(argv[2]), len(argv) == 4)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
